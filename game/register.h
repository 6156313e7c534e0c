#pragma once
// Registers every game component type with the engine's registry.
//
// The registry is the process-wide one, which Engine::registry() returns:
// scene files, the UI and the state dump look types up there, and the
// engine's own types (registerEngineComponents) go there too, so pass that
// one. Registration is idempotent: registering again replaces each entry
// with the same one, so every engine a process makes (a test, a restart) may
// register again.

namespace eng {
class Registry;
}

namespace game {

// All of the below, and the engine's own types.
void registerGameComponents(eng::Registry& registry);

// Each room's own types, in its register file (game/ROOM/register_*.cpp).
void registerCommonComponents(eng::Registry& registry);            // music and sounds, the touch size
void registerLevelComponents(eng::Registry& registry);             // controller, pictures, layout, custom board
void registerPlayfieldComponents(eng::Registry& registry);         // drag, items, slots, play time, voices
void registerPlayfieldEffectsComponents(eng::Registry& registry);  // hint, shadows, animations, effects
void registerShellComponents(eng::Registry& registry);             // splash, menu, scene change, back key, goodbye
void registerToyroomComponents(eng::Registry& registry);  // toy room controller, holders, moving toys, the present
void registerParentsComponents(eng::Registry& registry);  // hold gate, parents' zone, push set-up

}  // namespace game
