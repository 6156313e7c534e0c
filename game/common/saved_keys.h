#pragma once
// The one table of every key the game keeps in the preference store, with
// its value type and what a missing key means, and the typed accessors every
// reader and writer goes through. Nobody spells a key anywhere else.
//
// Keys fall into three groups:
//   game progress  "game_type", "game_order_" + game type (1, 2, 3)
//   shell          "musicState", "soundState", "voiceState", "character", "NewToy"
//   toy room       T, T + "_x", T + "_y", T + "_f_x", T + "_f_y", "ref"
//   parents        "play_limit_min", "play_more_min", "keep_levels",
//                  "menu_sound_buttons"
//   play record    "play_day", "play_today_s", "play_today_s_" + game type,
//                  "play_week", "play_week_s", "level_best_" + game type
// where T is a toy name: the toy-name prefix (giftNamePattern, "a_toy_")
// followed by the toy number in decimal.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Prefs;
class Resources;
}  // namespace eng

namespace game {

struct SavedKeys {
  enum class Type { Int, String };

  // One row of the table. `key` is the literal key or, for a pattern, its
  // fixed part with "<type>" / "<T>" marking the variable part.
  struct Entry {
    const char* key;
    Type type;
    const char* whenMissing;  // what a missing key means
  };

  // --- literal keys ---------------------------------------------------------
  static constexpr const char* kGameType = "game_type";           // int: 1 colour, 2 size, 3 shape
  static constexpr const char* kGameOrderPrefix = "game_order_";  // + type: int level order
  static constexpr const char* kMusicState = "musicState";        // int: 1 on, 0 off
  static constexpr const char* kSoundState = "soundState";        // int: 1 on, 0 off
  static constexpr const char* kVoiceState = "voiceState";        // int: 1 spoken lines on, 0 off
  static constexpr const char* kCharacter = "character";          // string: "lumbo"
  static constexpr const char* kNewToy = "NewToy";                // int: 1 a toy was won since the room was opened
  static constexpr const char* kRef = "ref";                      // string: "ref_open" / "ref_close"

  // The parents' choices (scene 2).
  static constexpr const char* kPlayLimit = "play_limit_min";             // int: minutes of play a day, 0 no limit
  static constexpr const char* kPlayMore = "play_more_min";               // int: minutes given today beyond the limit
  static constexpr const char* kKeepLevels = "keep_levels";               // int: 1 the level orders outlive a quit
  static constexpr const char* kMenuSoundButtons = "menu_sound_buttons";  // int: 0 the menu hides them
  // What a parent reads: play time and the best levels.
  static constexpr const char* kPlayDay = "play_day";                   // string: "YYYY-MM-DD" the today counts are of
  static constexpr const char* kPlayToday = "play_today_s";             // int: seconds played that day
  static constexpr const char* kPlayTodayGamePrefix = "play_today_s_";  // + type: seconds in that game
  static constexpr const char* kPlayWeek = "play_week";           // string: "YYYY-MM-DD", the Monday of play_week_s
  static constexpr const char* kPlayWeekTotal = "play_week_s";    // int: seconds played that week
  static constexpr const char* kLevelBestPrefix = "level_best_";  // + type: highest level order played

  // Suffixes of the toy keys (after the toy name T).
  static constexpr const char* kToyX = "_x";        // string: free toy's world x
  static constexpr const char* kToyY = "_y";        // string: free toy's world y
  static constexpr const char* kToyParkX = "_f_x";  // string: park place x of put-away toys
  static constexpr const char* kToyParkY = "_f_y";  // string: park place y of put-away toys

  // Game types 1..3 whose level orders are kept while the application runs.
  static constexpr int kGameTypes[] = {1, 2, 3};

  // Toy states stored under T.
  static constexpr int kToyNotWon = 0;
  static constexpr int kToyFree = 1;
  static constexpr int kToyPutAway = 2;

  // Default of the two switches when their keys are missing.
  static constexpr int kSwitchDefault = 1;
  // The longest play-time limit and the most play counted in a week: a value
  // beyond is damaged, not a choice.
  static constexpr int kMaxLimitMinutes = 24 * 60;
  static constexpr int kMaxWeekSeconds = 7 * 24 * 60 * 60;

  enum class ToyField { State, X, Y, ParkX, ParkY };

  // --- key names --------------------------------------------------------------
  // "game_order_" followed by the type in decimal (any int, 0 included).
  static std::string gameOrderKey(int type);
  // Toy name: prefix followed by n in decimal ("a_toy_6").
  static std::string toyName(const std::string& pattern, int n);
  // How many of the first `giftNum` toys exist: a toy number names a picture
  // ("ToyRoom/<name>.png") and a saved key, so only toys with a picture count,
  // and a scene that claims more (a damaged `giftNum`) must not write keys for
  // toys that are not there. When it claims more, `who` logs one line.
  static int toysThere(const eng::Resources& resources, const std::string& who, const std::string& pattern,
                       int giftNum);
  // Key of one field of toy n: T, T + "_x", T + "_y", T + "_f_x", T + "_f_y".
  static std::string toyKey(const std::string& pattern, int n, ToyField field = ToyField::State);
  // The same from a toy name already made.
  static std::string toyKey(const std::string& toyName, ToyField field);

  static std::string playTodayGameKey(int type);  // "play_today_s_" + type
  static std::string levelBestKey(int type);      // "level_best_" + type

  // --- the table --------------------------------------------------------------
  static const std::vector<Entry>& table();
  // The table row a concrete key belongs to (patterns matched); nullptr for a
  // key the game does not keep. `pattern` is the toy-name prefix in use.
  static const Entry* describe(std::string_view key, std::string_view pattern = "a_toy_");

  // --- typed access (through the preference store it is given) -------------
  static bool has(const eng::Prefs& prefs, const std::string& key);
  static bool holdsInt(const eng::Prefs& prefs, const std::string& key);          // false when missing or a text
  static int getInt(const eng::Prefs& prefs, const std::string& key);             // 0 when missing
  static std::string getString(const eng::Prefs& prefs, const std::string& key);  // "" when missing
  static void setInt(eng::Prefs& prefs, const std::string& key, int value);
  static void setString(eng::Prefs& prefs, const std::string& key, const std::string& value);
  static void remove(eng::Prefs& prefs, const std::string& key);

  // Floats kept as decimal text (toy places). A value that is not a number
  // is reported in one log line and read as missing.
  static void setFloatText(eng::Prefs& prefs, const std::string& key, float value);
  static std::optional<float> getFloatText(const eng::Prefs& prefs, const std::string& key);
  // The matching text-to-float conversion, without the log line: the whole
  // text must be one finite number.
  static std::optional<float> parseFloatText(std::string_view text);
  // The game's float-to-text conversion: shortest text that reads back to the
  // same float ("2.5", "-3", "0.1").
  static std::string floatText(float value);

  // --- named helpers ------------------------------------------------------------
  static int gameType(const eng::Prefs& prefs) { return getInt(prefs, kGameType); }  // 0 when missing
  static void setGameType(eng::Prefs& prefs, int type) { setInt(prefs, kGameType, type); }
  static bool hasGameOrder(const eng::Prefs& prefs, int type) { return has(prefs, gameOrderKey(type)); }
  static int gameOrder(const eng::Prefs& prefs, int type) { return getInt(prefs, gameOrderKey(type)); }
  static void setGameOrder(eng::Prefs& prefs, int type, int order) { setInt(prefs, gameOrderKey(type), order); }
  // Deletes "game_order_1", "_2" and "_3", one after the other (application quit).
  static void clearGameOrders(eng::Prefs& prefs);
  // Switch states: the stored value, or 1 when the key is missing (nothing written).
  static int musicState(const eng::Prefs& prefs);
  static int soundState(const eng::Prefs& prefs);
  static void setMusicState(eng::Prefs& prefs, int state) { setInt(prefs, kMusicState, state); }
  static void setSoundState(eng::Prefs& prefs, int state) { setInt(prefs, kSoundState, state); }
  static int voiceState(const eng::Prefs& prefs);
  static void setVoiceState(eng::Prefs& prefs, int state) { setInt(prefs, kVoiceState, state); }

  // An integer setting or count: the stored value when it is an integer in
  // [lo, hi]; else `fallback`. A damaged value (text where an integer
  // belongs, or out of range) is reported in one log line, once a run for
  // that key and value, and left as it is.
  static int checkedInt(const eng::Prefs& prefs, const std::string& key, int fallback, int lo, int hi);
  static int playLimitMinutes(const eng::Prefs& prefs) { return checkedInt(prefs, kPlayLimit, 0, 0, kMaxLimitMinutes); }
  static bool keepLevels(const eng::Prefs& prefs) { return checkedInt(prefs, kKeepLevels, 0, 0, 1) == 1; }
  static bool menuSoundButtons(const eng::Prefs& prefs) { return checkedInt(prefs, kMenuSoundButtons, 1, 0, 1) == 1; }
  // The one line for a damaged value, once a run for that key and value:
  // PREFS: "KEY" holds SHOWN, not EXPECTED; taken as TAKEN
  static void reportDamaged(const std::string& key, const std::string& shown, const std::string& expected,
                            const std::string& takenAs);
  // False at every new engine (a class-wide field, registered with PlayTime):
  // the damaged values reported before belong to another run.
  static bool reportsOfThisRun;
};

}  // namespace game
