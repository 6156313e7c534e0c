#pragma once
// Registers every game component type with the engine's registry.

namespace game {

void registerGameComponents();  // all of the below, and the engine's own types

void registerCommonComponents();     // game/common/register_common.cpp (music and sounds)
void registerLevelComponents();      // game/levels/register_levels.cpp (controller, pictures, custom board)
void registerPlayfieldComponents();  // game/playfield/register_playfield.cpp (drag, items, slots)
void registerPlayfieldEffectsComponents();  // game/playfield/register_playfield_effects.cpp (hint, shadows, animations, effects)
void registerShellComponents();      // game/shell/register_shell.cpp
void registerToyroomComponents();    // game/toyroom/register_toyroom.cpp
void registerParentsComponents();    // game/shell/register_parents.cpp (hold gate, parents' zone, push set-up)

}  // namespace game
