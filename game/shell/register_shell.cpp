/*
 * Puts the shell's components in the registry, pairing each type with a string name and its own
 * describe function. The name is a separate literal, so renaming a class does not change the name
 * it is registered under.
 */
#include "engine/core/registry.h"
#include "game/register.h"
#include "game/shell/back_key.h"
#include "game/shell/goodbye.h"
#include "game/shell/load_level.h"
#include "game/shell/loading_script.h"
#include "game/shell/main_menu.h"
#include "game/shell/pressed_look.h"
#include "game/shell/splash.h"

namespace game {

void registerShellComponents(eng::Registry& r) {
  r.add<LoadingScript>("LoadingScript", &LoadingScript::describe);
  r.add<LoadLevel>("LoadLevel", &LoadLevel::describe);
  r.add<Splash>("Splash", &Splash::describe);
  r.add<MainMenu>("MainMenu", &MainMenu::describe);
  r.add<BackKey>("BackKey", &BackKey::describe);
  r.add<PressedLook>("PressedLook", &PressedLook::describe);
  r.add<Goodbye>("Goodbye", &Goodbye::describe);
}

}  // namespace game
