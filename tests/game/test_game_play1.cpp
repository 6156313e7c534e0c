// The colour game's levels. A table of cases states, for every row of the
// level table and for late orders, what a seeded build must show: the
// scenery, the holders, every position's item, colour, size and picture (the
// one record, or the pictures a filler may be drawn from) and the log lines.
// Beside it, what every row promises whatever the draws give, for the
// every-order test, and the random parts over many seeds.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "level_test_support.h"

namespace {

using game::ObjectItem;
using namespace levels_test;

// Each case's partner records are the first of the group, in catalogue
// order, that pass the row's rules for the drawn A; the holders carry the
// colours of A, B (and C).
// Each case: {order, seed, row built, backgrounds, holder keys, holder pictures, holder scales,
//   positions {item number, key, scale, turn, filler?, pictures}, log lines, filler lines follow?}
// clang-format off
const LevelCase kColourCases[] = {
    {1, 1, 1, {"Backgrounds/a_hangar"},
     {"mavi", "sari"}, {"Holders/a_alet_mavi", "Holders/a_alet_sari"}, {},
     {{5, "mavi", 1, 0, false, {"g3_cekic_mavi"}},
      {6, "mavi", 1, 0, false, {"g3_cekic_mavi"}},
      {7, "mavi", 1, 0, false, {"g3_cekic_mavi"}},
      {2, "mavi", 1, 0, false, {"g3_cekic_mavi"}},
      {4, "sari", 1, 0, false, {"g3_cekic_sari"}},
      {8, "sari", 1, 0, false, {"g3_cekic_sari"}},
      {3, "sari", 1, 0, false, {"g3_cekic_sari"}},
      {1, "sari", 1, 0, false, {"g3_cekic_sari"}}},
     {"16", "g3_cekic_mavi", "g3_cekic_sari"}, false},
    {2, 2, 2, {"Backgrounds/a_orman"},
     {"mavi", "sari", "yesil"}, {"Holders/a_cuval_mavi", "Holders/a_cuval_sari", "Holders/a_cuval_yesil"}, {},
     {{6, "mavi", 1, 0, false, {"g2_bocek_mavi"}},
      {8, "mavi", 1, 0, false, {"g2_bocek_mavi"}},
      {7, "mavi", 1, 0, false, {"g2_bocek_mavi"}},
      {2, "sari", 1, 0, false, {"g2_bocek_sari"}},
      {5, "sari", 1, 0, false, {"g2_bocek_sari"}},
      {1, "sari", 1, 0, false, {"g2_bocek_sari"}},
      {4, "yesil", 1, 0, false, {"g2_bocek_yesil"}},
      {9, "yesil", 1, 0, false, {"g2_bocek_yesil"}},
      {3, "yesil", 1, 0, false, {"g2_bocek_yesil"}}},
     {"g2_bocek_mavi", "g2_bocek_sari", "g2_bocek_yesil"}, false},
    {3, 3, 3, {"Backgrounds/a_orman"},
     {"kirmizi", "sari"}, {"Holders/a_cuval_kirmizi", "Holders/a_cuval_sari"}, {},
     {{8, "kirmizi", 1, 0, false, {"g1_elma_kirmizi"}},
      {5, "kirmizi", 1, 0, true, {"g1_elma_kirmizi", "g1_yaprak_kirmizi"}},
      {1, "kirmizi", 1, 0, true, {"g1_elma_kirmizi", "g1_yaprak_kirmizi"}},
      {2, "kirmizi", 1, 0, true, {"g1_elma_kirmizi", "g1_yaprak_kirmizi"}},
      {6, "sari", 1, 0, false, {"g1_yaprak_sari"}},
      {4, "sari", 1, 0, true, {"g1_elma_sari", "g1_yaprak_sari"}},
      {3, "sari", 1, 0, true, {"g1_elma_sari", "g1_yaprak_sari"}},
      {7, "sari", 1, 0, true, {"g1_elma_sari", "g1_yaprak_sari"}}},
     {"g1_elma_kirmizi", "g1_yaprak_sari"}, false},
    {4, 4, 4, {"Backgrounds/a_lumbo_ev"},
     {"mavi", "sari", "yesil"}, {"Holders/a_klube_mavi", "Holders/a_klube_sari", "Holders/a_klube_yesil"}, {},
     {{2, "mavi", 1, 0, false, {"g4_sapka_mavi"}},
      {9, "mavi", 1, 0, true, {"g4_corap_mavi", "g4_sapka_mavi"}},
      {4, "mavi", 1, 0, true, {"g4_corap_mavi", "g4_sapka_mavi"}},
      {5, "sari", 1, 0, false, {"g4_corap_sari"}},
      {7, "sari", 1, 0, true, {"g4_corap_sari", "g4_sapka_sari"}},
      {8, "sari", 1, 0, true, {"g4_corap_sari", "g4_sapka_sari"}},
      {6, "yesil", 1, 0, false, {"g4_corap_yesil"}},
      {1, "yesil", 1, 0, true, {"g4_corap_yesil", "g4_sapka_yesil"}},
      {3, "yesil", 1, 0, true, {"g4_corap_yesil", "g4_sapka_yesil"}}},
     {}, true},
    {5, 1, 5, {"Backgrounds/a_hangar"},
     {"mavi", "sari"}, {"Holders/a_alet_mavi", "Holders/a_alet_sari"}, {},
     {{5, "mavi", 1, 0, false, {"g3_cekic_mavi"}},
      {6, "mavi", 1, 0, true, {"g3_anahtar_mavi", "g3_cekic_mavi", "g3_tornavida_mavi"}},
      {7, "mavi", 1, 0, true, {"g3_anahtar_mavi", "g3_cekic_mavi", "g3_tornavida_mavi"}},
      {2, "mavi", 1, 0, true, {"g3_anahtar_mavi", "g3_cekic_mavi", "g3_tornavida_mavi"}},
      {4, "sari", 1, 0, false, {"g3_anahtar_sari"}},
      {8, "sari", 1, 0, false, {"g3_tornavida_sari"}},
      {3, "sari", 1, 0, true, {"g3_anahtar_sari", "g3_cekic_sari", "g3_tornavida_sari"}},
      {1, "sari", 1, 0, true, {"g3_anahtar_sari", "g3_cekic_sari", "g3_tornavida_sari"}}},
     {"g3_cekic_mavi", "g3_anahtar_sari", "g3_tornavida_sari"}, false},
    {5, 13, 5, {"Backgrounds/a_hangar"},
     {"sari", "yesil"}, {"Holders/a_alet_sari", "Holders/a_alet_yesil"}, {},
     {{3, "sari", 1, 0, false, {"g3_tornavida_sari"}},
      {4, "sari", 1, 0, false, {"g3_kova_sari"}},
      {8, "sari", 1, 0, true, {"g3_anahtar_sari", "g3_kova_sari", "g3_tornavida_sari"}},
      {6, "sari", 1, 0, true, {"g3_anahtar_sari", "g3_kova_sari", "g3_tornavida_sari"}},
      {2, "yesil", 1, 0, false, {"g3_anahtar_yesil"}},
      {1, "yesil", 1, 0, true, {"g3_anahtar_yesil", "g3_kova_yesil", "g3_tornavida_yesil"}},
      {5, "yesil", 1, 0, true, {"g3_anahtar_yesil", "g3_kova_yesil", "g3_tornavida_yesil"}},
      {7, "yesil", 1, 0, true, {"g3_anahtar_yesil", "g3_kova_yesil", "g3_tornavida_yesil"}}},
     {"g3_tornavida_sari", "g3_anahtar_yesil", "g3_kova_sari"}, false},
    {6, 2, 6, {"Backgrounds/a_orman"},
     {"mavi", "sari", "yesil"}, {"Holders/a_cuval_mavi", "Holders/a_cuval_sari", "Holders/a_cuval_yesil"}, {},
     {{6, "mavi", 1, 0, false, {"g2_bocek_mavi"}},
      {8, "mavi", 1, 0, true, {"g2_bocek_mavi", "g2_kelebek_mavi", "g2_salyangoz_mavi"}},
      {7, "mavi", 1, 0, true, {"g2_bocek_mavi", "g2_kelebek_mavi", "g2_salyangoz_mavi"}},
      {2, "sari", 1, 0, false, {"g2_salyangoz_sari"}},
      {5, "sari", 1, 0, true, {"g2_bocek_sari", "g2_kelebek_sari", "g2_salyangoz_sari"}},
      {1, "sari", 1, 0, true, {"g2_bocek_sari", "g2_kelebek_sari", "g2_salyangoz_sari"}},
      {4, "yesil", 1, 0, false, {"g2_kelebek_yesil"}},
      {9, "yesil", 1, 0, true, {"g2_bocek_yesil", "g2_kelebek_yesil", "g2_salyangoz_yesil"}},
      {3, "yesil", 1, 0, true, {"g2_bocek_yesil", "g2_kelebek_yesil", "g2_salyangoz_yesil"}}},
     {}, true},
    {7, 3, 7, {"Backgrounds/a_orman"},
     {"kirmizi", "sari"}, {"Holders/a_cuval_kirmizi", "Holders/a_cuval_sari"}, {},
     {{8, "kirmizi", 1, 0, false, {"g1_elma_kirmizi"}},
      {5, "kirmizi", 0.5f, 0, false, {"g1_elma_kirmizi"}},
      {1, "kirmizi", 0.5f, 0, false, {"g1_elma_kirmizi"}},
      {2, "kirmizi", 1, 0, false, {"g1_elma_kirmizi"}},
      {6, "sari", 1, 0, false, {"g1_elma_sari"}},
      {4, "sari", 1, 0, false, {"g1_elma_sari"}},
      {3, "sari", 0.5f, 0, false, {"g1_elma_sari"}},
      {7, "sari", 0.5f, 0, false, {"g1_elma_sari"}}},
     {"16", "g1_elma_kirmizi", "g1_elma_sari"}, false},
    {8, 4, 8, {"Backgrounds/a_lumbo_ev"},
     {"mavi", "sari", "yesil"}, {"Holders/a_klube_mavi", "Holders/a_klube_sari", "Holders/a_klube_yesil"}, {},
     {{2, "mavi", 1, 0, false, {"g4_sapka_mavi"}},
      {9, "mavi", 0.5f, 0, false, {"g4_sapka_mavi"}},
      {4, "mavi", 1, 0, false, {"g4_sapka_mavi"}},
      {5, "sari", 0.5f, 0, false, {"g4_sapka_sari"}},
      {7, "sari", 0.5f, 0, false, {"g4_sapka_sari"}},
      {8, "sari", 1, 0, false, {"g4_sapka_sari"}},
      {6, "yesil", 1, 0, false, {"g4_sapka_yesil"}},
      {1, "yesil", 0.5f, 0, false, {"g4_sapka_yesil"}},
      {3, "yesil", 0.5f, 0, false, {"g4_sapka_yesil"}}},
     {"g4_sapka_mavi", "g4_sapka_sari", "g4_sapka_yesil"}, false},
    {9, 1, 9, {"Backgrounds/a_hangar"},
     {"mavi", "sari"}, {"Holders/a_alet_mavi", "Holders/a_alet_sari"}, {},
     {{5, "mavi", 1, 0, false, {"g3_cekic_mavi"}},
      {6, "mavi", 0.5f, 0, true, {"g3_anahtar_mavi", "g3_cekic_mavi"}},
      {7, "mavi", 0.5f, 0, true, {"g3_anahtar_mavi", "g3_cekic_mavi"}},
      {2, "mavi", 1, 0, true, {"g3_anahtar_mavi", "g3_cekic_mavi"}},
      {4, "sari", 1, 0, false, {"g3_anahtar_sari"}},
      {8, "sari", 1, 0, true, {"g3_anahtar_sari", "g3_cekic_sari"}},
      {3, "sari", 0.5f, 0, true, {"g3_anahtar_sari", "g3_cekic_sari"}},
      {1, "sari", 0.5f, 0, true, {"g3_anahtar_sari", "g3_cekic_sari"}}},
     {"g3_cekic_mavi", "g3_anahtar_sari"}, false},
    {10, 2, 10, {"Backgrounds/a_orman"},
     {"mavi", "sari", "yesil"}, {"Holders/a_cuval_mavi", "Holders/a_cuval_sari", "Holders/a_cuval_yesil"}, {},
     {{6, "mavi", 1, 0, false, {"g2_bocek_mavi"}},
      {8, "mavi", 0.5f, 0, true, {"g2_bocek_mavi", "g2_salyangoz_mavi"}},
      {7, "mavi", 0.5f, 0, true, {"g2_bocek_mavi", "g2_salyangoz_mavi"}},
      {2, "sari", 1, 0, false, {"g2_salyangoz_sari"}},
      {5, "sari", 0.5f, 0, true, {"g2_bocek_sari", "g2_salyangoz_sari"}},
      {1, "sari", 0.5f, 0, true, {"g2_bocek_sari", "g2_salyangoz_sari"}},
      {4, "yesil", 1, 0, false, {"g2_salyangoz_yesil"}},
      {9, "yesil", 0.5f, 0, true, {"g2_bocek_yesil", "g2_salyangoz_yesil"}},
      {3, "yesil", 0.5f, 0, true, {"g2_bocek_yesil", "g2_salyangoz_yesil"}}},
     {}, true},
    {11, 3, 11, {"Backgrounds/a_orman"},
     {"kirmizi", "sari", "yesil"}, {"Holders/a_cuval_kirmizi", "Holders/a_cuval_sari", "Holders/a_cuval_yesil"}, {},
     {{8, "kirmizi", 1, 0, false, {"g1_elma_kirmizi"}},
      {9, "kirmizi", 0.5f, 0, true, {"g1_elma_kirmizi", "g1_mantar_kirmizi", "g1_yaprak_kirmizi"}},
      {5, "kirmizi", 0.5f, 0, true, {"g1_elma_kirmizi", "g1_mantar_kirmizi", "g1_yaprak_kirmizi"}},
      {1, "sari", 0.5f, 0, false, {"g1_yaprak_sari"}},
      {2, "sari", 1, 0, true, {"g1_elma_sari", "g1_mantar_sari", "g1_yaprak_sari"}},
      {6, "sari", 1, 0, true, {"g1_elma_sari", "g1_mantar_sari", "g1_yaprak_sari"}},
      {4, "yesil", 1, 0, false, {"g1_mantar_yesil"}},
      {3, "yesil", 0.5f, 0, true, {"g1_elma_yesil", "g1_mantar_yesil", "g1_yaprak_yesil"}},
      {7, "yesil", 0.5f, 0, true, {"g1_elma_yesil", "g1_mantar_yesil", "g1_yaprak_yesil"}}},
     {}, true},
    {12, 4, 12, {"Backgrounds/a_lumbo_ev"},
     {"mavi", "sari"}, {"Holders/a_klube_mavi", "Holders/a_klube_sari"}, {},
     {{2, "mavi", 1, 0, false, {"g4_sapka_mavi"}},
      {4, "mavi", 1, 0, true, {"g4_sapka_mavi"}},
      {5, "mavi", 1, 0, true, {"g4_sapka_mavi"}},
      {7, "mavi", 1, 0, true, {"g4_sapka_mavi"}},
      {8, "sari", 1, 0, false, {"g4_sapka_sari"}},
      {6, "sari", 1, 0, true, {"g4_sapka_sari"}},
      {1, "sari", 1, 0, true, {"g4_sapka_sari"}},
      {3, "sari", 1, 0, true, {"g4_sapka_sari"}}},
     {"g4_sapka_mavi", "g4_sapka_sari"}, false},
    {13, 1, 13, {"Backgrounds/a_hangar"},
     {"mavi", "sari", "yesil"}, {"Holders/a_alet_mavi", "Holders/a_alet_sari", "Holders/a_alet_yesil"}, {},
     {{5, "mavi", 0.9f, 0, false, {"g3_cekic_mavi"}},
      {9, "mavi", 0.9f, 0, true, {"g3_cekic_mavi"}},
      {6, "mavi", 0.9f, 0, true, {"g3_cekic_mavi"}},
      {7, "sari", 0.9f, 0, false, {"g3_cekic_sari"}},
      {2, "sari", 0.9f, 0, true, {"g3_cekic_sari"}},
      {4, "sari", 0.9f, 0, true, {"g3_cekic_sari"}},
      {8, "yesil", 0.9f, 0, false, {"g3_cekic_yesil"}},
      {3, "yesil", 0.9f, 0, true, {"g3_cekic_yesil"}},
      {1, "yesil", 0.9f, 0, true, {"g3_cekic_yesil"}}},
     {}, true},
    {14, 2, 14, {"Backgrounds/a_orman"},
     {"mavi", "sari", "yesil"}, {"Holders/a_cuval_mavi", "Holders/a_cuval_sari", "Holders/a_cuval_yesil"}, {},
     {{6, "mavi", 0.9f, 0, false, {"g2_bocek_mavi"}},
      {8, "mavi", 0.9f, 0, true, {"g2_bocek_mavi"}},
      {7, "mavi", 0.9f, 0, true, {"g2_bocek_mavi"}},
      {2, "sari", 0.9f, 0, false, {"g2_salyangoz_sari"}},
      {5, "sari", 0.9f, 0, true, {"g2_salyangoz_sari"}},
      {1, "sari", 0.9f, 0, true, {"g2_salyangoz_sari"}},
      {4, "yesil", 0.9f, 0, false, {"g2_salyangoz_yesil"}},
      {9, "yesil", 0.9f, 0, true, {"g2_salyangoz_yesil"}},
      {3, "yesil", 0.9f, 0, true, {"g2_salyangoz_yesil"}}},
     {}, true},
    {15, 3, 15, {"Backgrounds/a_orman"},
     {"kirmizi", "sari", "yesil"}, {"Holders/a_cuval_kirmizi", "Holders/a_cuval_sari", "Holders/a_cuval_yesil"}, {},
     {{8, "kirmizi", 0.9f, 0, false, {"g1_elma_kirmizi"}},
      {9, "kirmizi", 0.9f, 0, true, {"g1_elma_kirmizi"}},
      {5, "kirmizi", 0.9f, 0, true, {"g1_elma_kirmizi"}},
      {1, "sari", 0.9f, 0, false, {"g1_yaprak_sari"}},
      {2, "sari", 0.9f, 0, true, {"g1_yaprak_sari"}},
      {6, "sari", 0.9f, 0, true, {"g1_yaprak_sari"}},
      {4, "yesil", 0.9f, 0, false, {"g1_mantar_yesil"}},
      {3, "yesil", 0.9f, 0, true, {"g1_mantar_yesil"}},
      {7, "yesil", 0.9f, 0, true, {"g1_mantar_yesil"}}},
     {}, true},
    {16, 13, 16, {"Backgrounds/a_hangar"},
     {"sari", "yesil"}, {"Holders/a_alet_sari", "Holders/a_alet_yesil"}, {},
     {{3, "sari", 0.9f, 0, false, {"g3_tornavida_sari"}},
      {4, "sari", 0.9f, 0, false, {"g3_tornavida_sari"}},
      {8, "sari", 0.9f, 0, true, {"g3_tornavida_sari"}},
      {6, "sari", 0.9f, 0, true, {"g3_tornavida_sari"}},
      {2, "yesil", 0.9f, 0, false, {"g3_tornavida_yesil"}},
      {1, "yesil", 0.9f, 0, true, {"g3_tornavida_yesil"}},
      {5, "yesil", 0.9f, 0, true, {"g3_tornavida_yesil"}},
      {7, "yesil", 0.9f, 0, true, {"g3_tornavida_yesil"}}},
     {}, false},
    {16, 2, 16, {"Backgrounds/a_orman"},
     {"mavi", "sari"}, {"Holders/a_cuval_mavi", "Holders/a_cuval_sari"}, {},
     {{6, "mavi", 0.9f, 0, false, {"g2_bocek_mavi"}},
      {8, "mavi", 0.9f, 0, true, {"g2_bocek_mavi"}},
      {7, "mavi", 0.9f, 0, true, {"g2_bocek_mavi"}},
      {2, "mavi", 0.9f, 0, true, {"g2_bocek_mavi"}},
      {5, "sari", 0.9f, 0, false, {"g2_bocek_sari"}},
      {1, "sari", 0.9f, 0, false, {"g2_bocek_sari"}},
      {4, "sari", 0.9f, 0, true, {"g2_bocek_sari"}},
      {3, "sari", 0.9f, 0, true, {"g2_bocek_sari"}}},
     {}, false},
    {17, 4, 17, {"Backgrounds/a_lumbo_ev"},
     {"mavi", "sari", "yesil"}, {"Holders/a_klube_mavi", "Holders/a_klube_sari", "Holders/a_klube_yesil"}, {},
     {{2, "mavi", 0.9f, 0, false, {"g4_sapka_mavi"}},
      {9, "mavi", 0.9f, 0, true, {"g4_sapka_mavi"}},
      {4, "mavi", 0.9f, 0, true, {"g4_sapka_mavi"}},
      {5, "sari", 0.9f, 0, false, {"g4_sapka_sari"}},
      {7, "sari", 0.9f, 0, true, {"g4_sapka_sari"}},
      {8, "sari", 0.9f, 0, true, {"g4_sapka_sari"}},
      {6, "yesil", 0.9f, 0, false, {"g4_sapka_yesil"}},
      {1, "yesil", 0.9f, 0, true, {"g4_sapka_yesil"}},
      {3, "yesil", 0.9f, 0, true, {"g4_sapka_yesil"}}},
     {}, false},
    {18, 1, 18, {"Backgrounds/a_hangar"},
     {"mavi", "sari"}, {"Holders/a_alet_mavi", "Holders/a_alet_sari"}, {},
     {{5, "mavi", 1, 0, false, {"g3_cekic_mavi"}},
      {6, "mavi", 0.5f, 0, true, {"g3_anahtar_mavi", "g3_cekic_mavi", "g3_tornavida_mavi"}},
      {7, "mavi", 0.7f, 0, true, {"g3_anahtar_mavi", "g3_cekic_mavi", "g3_tornavida_mavi"}},
      {2, "mavi", 0.5f, 0, true, {"g3_anahtar_mavi", "g3_cekic_mavi", "g3_tornavida_mavi"}},
      {4, "sari", 0.7f, 0, false, {"g3_anahtar_sari"}},
      {8, "sari", 0.5f, 0, false, {"g3_tornavida_sari"}},
      {3, "sari", 1, 0, true, {"g3_anahtar_sari", "g3_cekic_sari", "g3_tornavida_sari"}},
      {1, "sari", 0.7f, 0, true, {"g3_anahtar_sari", "g3_cekic_sari", "g3_tornavida_sari"}}},
     {"g3_cekic_mavi", "g3_anahtar_sari", "g3_tornavida_sari"}, false},
    {19, 2, 19, {"Backgrounds/a_orman"},
     {"mavi", "sari", "yesil"}, {"Holders/a_cuval_mavi", "Holders/a_cuval_sari", "Holders/a_cuval_yesil"}, {},
     {{6, "mavi", 1, 0, false, {"g2_bocek_mavi"}},
      {8, "mavi", 0.5f, 0, true, {"g2_bocek_mavi", "g2_kelebek_mavi", "g2_salyangoz_mavi"}},
      {7, "mavi", 0.7f, 0, true, {"g2_bocek_mavi", "g2_kelebek_mavi", "g2_salyangoz_mavi"}},
      {2, "sari", 0.5f, 0, false, {"g2_salyangoz_sari"}},
      {5, "sari", 0.5f, 0, true, {"g2_bocek_sari", "g2_kelebek_sari", "g2_salyangoz_sari"}},
      {1, "sari", 0.7f, 0, true, {"g2_bocek_sari", "g2_kelebek_sari", "g2_salyangoz_sari"}},
      {4, "yesil", 0.7f, 0, false, {"g2_kelebek_yesil"}},
      {9, "yesil", 1, 0, true, {"g2_bocek_yesil", "g2_kelebek_yesil", "g2_salyangoz_yesil"}},
      {3, "yesil", 1, 0, true, {"g2_bocek_yesil", "g2_kelebek_yesil", "g2_salyangoz_yesil"}}},
     {}, true},
    {20, 13, 20, {"Backgrounds/a_hangar"},
     {"sari", "yesil"}, {"Holders/a_alet_sari", "Holders/a_alet_yesil"}, {},
     {{3, "sari", 0.9f, 0, false, {"g3_tornavida_sari"}},
      {4, "sari", 0.5f, 0, false, {"g3_kova_sari"}},
      {8, "sari", 0.7f, 0, true, {"g3_anahtar_sari", "g3_kova_sari", "g3_tornavida_sari"}},
      {6, "sari", 0.9f, 0, true, {"g3_anahtar_sari", "g3_kova_sari", "g3_tornavida_sari"}},
      {2, "yesil", 0.5f, 0, false, {"g3_anahtar_yesil"}},
      {1, "yesil", 0.7f, 0, true, {"g3_anahtar_yesil", "g3_kova_yesil", "g3_tornavida_yesil"}},
      {5, "yesil", 0.5f, 0, true, {"g3_anahtar_yesil", "g3_kova_yesil", "g3_tornavida_yesil"}},
      {7, "yesil", 0.7f, 0, true, {"g3_anahtar_yesil", "g3_kova_yesil", "g3_tornavida_yesil"}}},
     {}, false},
    {21, 3, 21, {"Backgrounds/a_orman"},
     {"kirmizi", "sari", "yesil"}, {"Holders/a_cuval_kirmizi", "Holders/a_cuval_sari", "Holders/a_cuval_yesil"}, {},
     {{8, "kirmizi", 0.9f, 0, false, {"g1_elma_kirmizi"}},
      {9, "kirmizi", 0.5f, 0, true, {"g1_elma_kirmizi", "g1_mantar_kirmizi", "g1_yaprak_kirmizi"}},
      {5, "kirmizi", 0.7f, 0, true, {"g1_elma_kirmizi", "g1_mantar_kirmizi", "g1_yaprak_kirmizi"}},
      {1, "sari", 0.7f, 0, false, {"g1_yaprak_sari"}},
      {2, "sari", 0.5f, 0, true, {"g1_elma_sari", "g1_mantar_sari", "g1_yaprak_sari"}},
      {6, "sari", 0.9f, 0, true, {"g1_elma_sari", "g1_mantar_sari", "g1_yaprak_sari"}},
      {4, "yesil", 0.7f, 0, false, {"g1_mantar_yesil"}},
      {3, "yesil", 0.9f, 0, true, {"g1_elma_yesil", "g1_mantar_yesil", "g1_yaprak_yesil"}},
      {7, "yesil", 0.7f, 0, true, {"g1_elma_yesil", "g1_mantar_yesil", "g1_yaprak_yesil"}}},
     {}, true},
    {22, 3, 8, {"Backgrounds/a_lumbo_ev"},
     {"mavi", "sari", "yesil"}, {"Holders/a_klube_mavi", "Holders/a_klube_sari", "Holders/a_klube_yesil"}, {},
     {{8, "mavi", 1, 0, false, {"g4_corap_mavi"}},
      {9, "mavi", 0.5f, 0, false, {"g4_corap_mavi"}},
      {5, "mavi", 0.5f, 0, false, {"g4_corap_mavi"}},
      {1, "sari", 0.5f, 0, false, {"g4_corap_sari"}},
      {2, "sari", 1, 0, false, {"g4_corap_sari"}},
      {6, "sari", 1, 0, false, {"g4_corap_sari"}},
      {4, "yesil", 1, 0, false, {"g4_corap_yesil"}},
      {3, "yesil", 0.5f, 0, false, {"g4_corap_yesil"}},
      {7, "yesil", 0.5f, 0, false, {"g4_corap_yesil"}}},
     {"8:RND", "g4_corap_mavi", "g4_corap_sari", "g4_corap_yesil"}, false},
    {25, 6, 18, {"Backgrounds/a_lumbo_ev"},
     {"yesil", "sari"}, {"Holders/a_klube_yesil", "Holders/a_klube_sari"}, {},
     {{7, "yesil", 1, 0, false, {"g4_corap_yesil"}},
      {5, "yesil", 0.5f, 0, true, {"g4_corap_yesil", "g4_fincan_yesil", "g4_sapka_yesil"}},
      {6, "yesil", 0.7f, 0, true, {"g4_corap_yesil", "g4_fincan_yesil", "g4_sapka_yesil"}},
      {8, "yesil", 0.5f, 0, true, {"g4_corap_yesil", "g4_fincan_yesil", "g4_sapka_yesil"}},
      {3, "sari", 1, 0, false, {"g4_sapka_sari"}},
      {2, "sari", 0.5f, 0, false, {"g4_fincan_sari"}},
      {1, "sari", 0.7f, 0, true, {"g4_corap_sari", "g4_fincan_sari", "g4_sapka_sari"}},
      {4, "sari", 0.7f, 0, true, {"g4_corap_sari", "g4_fincan_sari", "g4_sapka_sari"}}},
     {"18:RND", "g4_corap_yesil", "g4_sapka_sari", "g4_fincan_sari"}, false},
    {500, 4, 21, {"Backgrounds/a_orman"},
     {"yesil", "sari", "mavi"}, {"Holders/a_cuval_yesil", "Holders/a_cuval_sari", "Holders/a_cuval_mavi"}, {},
     {{2, "yesil", 0.9f, 0, false, {"g2_kelebek_yesil"}},
      {9, "yesil", 0.5f, 0, true, {"g2_bocek_yesil", "g2_kelebek_yesil", "g2_salyangoz_yesil"}},
      {4, "yesil", 0.7f, 0, true, {"g2_bocek_yesil", "g2_kelebek_yesil", "g2_salyangoz_yesil"}},
      {5, "sari", 0.5f, 0, false, {"g2_salyangoz_sari"}},
      {7, "sari", 0.7f, 0, true, {"g2_bocek_sari", "g2_kelebek_sari", "g2_salyangoz_sari"}},
      {8, "sari", 0.5f, 0, true, {"g2_bocek_sari", "g2_kelebek_sari", "g2_salyangoz_sari"}},
      {6, "mavi", 0.9f, 0, false, {"g2_bocek_mavi"}},
      {1, "mavi", 0.7f, 0, true, {"g2_bocek_mavi", "g2_kelebek_mavi", "g2_salyangoz_mavi"}},
      {3, "mavi", 0.9f, 0, true, {"g2_bocek_mavi", "g2_kelebek_mavi", "g2_salyangoz_mavi"}}},
     {"21:RND"}, true},};
// clang-format on

TEST(ColourLevelTable, EachOrderShowsItsStatedLevel) {
  // The table holds orders 5 and 16 twice, under different seeds, because each of those rows has
  // two outcomes worth pinning: in order 5, C lands at position 1 with seed 13 (A's sari) and at
  // position 5 with seed 1 (B's sari). The last three cases are orders past the table, 22, 25 and
  // 500, which must show rows 8, 18 and 21. Expected values belong to a pair of order and seed, so
  // changing the number or sequence of random draws in the build invalidates them.
  for (const LevelCase& c : kColourCases)
    expectLevelCase(1, c, "ShapeObjects/objects", {"g1", "g2", "g3", "g4"}, "ShapeObjects/", false);
}

// Shape of B compared with A. The colour is not part of this choice: checkColourLevel requires B
// to differ from A in colour for both values.
enum class B { SameShape, OtherShape };
// Rule for C, read as colour first and shape second. Third means a colour that neither A nor B
// has, Known means one that A or B has; Same is A's shape, New a shape of neither. ThirdNew is
// thus a third colour with a third shape, KnownNew a colour already on a holder with a third
// shape. None marks rows without a C.
enum class C { None, ThirdSame, ThirdKnown, ThirdNew, KnownNew, KnownKnown };
// How the positions after a band's first one are filled. Copies repeats the band's own record;
// Open takes the band's colour with the shape of one of the chosen records; Strict takes both
// colour and shape from the band's record. The two CFits plans first give C the place after A or
// after B, whichever colour it shares, and then fill the rest as Open or Strict.
enum class Plan { Copies, Open, Strict, CFitsOpen, CFitsStrict };
// Lines a row writes while it is built. CountAB is the text 16 followed by the names of A and B;
// AB and ABC are the names alone; Fillers is one line for each filler in position order, as
// name--colorWeight; None means that the row must stay silent.
enum class Log { None, CountAB, AB, ABC, Fillers };

// The scale of an item: fixed for the first positions, then by item number.
struct Scales {
  // The length decides where the rule switches: positions below first.size() use this list, later
  // ones use byNumber. An empty list sends every position to byNumber.
  std::vector<float> first;  // positions 0, 1, ...
  // Indexed by item number minus 1. The number belongs to the scene object, not to its place in
  // the drawn order, so the same position can get another size under another seed.
  float byNumber[9];         // item numbers 1 to 9 at every later position
};
// Full size everywhere; the empty first list means position plays no part.
const Scales kNoSize = {{}, {1, 1, 1, 1, 1, 1, 1, 1, 1}};
// After two fixed positions, odd item numbers are 0.5 and even ones 1. In the order 9 case with
// seed 1, Item5 stands at position 0 and is 1 although its number alone would give 0.5, and Item6
// at position 1 is 0.5 although its number would give 1.
const Scales kTwoSize = {{1, 0.5f}, {0.5f, 1, 0.5f, 1, 0.5f, 1, 0.5f, 1, 0.5f}};
// After three fixed positions the sizes cycle 0.7, 0.5, 1 by item number. In the order 18 case,
// Item2 at position 3 reads byNumber[1] and is 0.5, while Item3 at position 6 reads byNumber[2]
// and is 1.
const Scales kThreeSize = {{1, 0.5f, 0.7f}, {0.7f, 0.5f, 1, 0.7f, 0.5f, 1, 0.7f, 0.5f, 1}};
const Scales kAll09 = {{}, {0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}};
// The same cycle as kThreeSize with 0.9 in place of 1, in both the fixed positions and the list by
// number.
const Scales kThreeSize09 = {{0.9f, 0.5f, 0.7f}, {0.7f, 0.5f, 0.9f, 0.7f, 0.5f, 0.9f, 0.7f, 0.5f, 0.9f}};

// The rules of one table row, from which checkColourLevel derives what it expects without knowing
// the seed. The rows carry no order number of their own: a row's place in kLevels is its order
// minus 1, so inserting one shifts all later orders.
struct Level {
  // True for nine items in three bands of three (A, B, C), false for eight items in two bands of
  // four (A, B). A nine row must have a C other than None, since the third band and the third
  // holder take their colour from it.
  bool nine;
  B b;
  C c;
  Plan plan;
  // Not owned. It points to one of the constants above, which live as long as the program, and the
  // checks dereference it without a null test, so every row must name one.
  const Scales* scales;
  // Also decides whether C can be checked in the eight layout: only a row with ABC names its C
  // there.
  Log log;
};

// The colour game's level table, orders 1 to 21.
const Level kLevels[] = {
    {false, B::SameShape, C::None, Plan::Copies, &kNoSize, Log::CountAB},
    {true, B::SameShape, C::ThirdSame, Plan::Copies, &kNoSize, Log::ABC},
    {false, B::OtherShape, C::None, Plan::Open, &kNoSize, Log::AB},
    {true, B::OtherShape, C::ThirdKnown, Plan::Open, &kNoSize, Log::Fillers},
    {false, B::OtherShape, C::KnownNew, Plan::CFitsOpen, &kNoSize, Log::ABC},
    {true, B::OtherShape, C::ThirdNew, Plan::Open, &kNoSize, Log::Fillers},
    {false, B::SameShape, C::None, Plan::Copies, &kTwoSize, Log::CountAB},
    {true, B::SameShape, C::ThirdSame, Plan::Copies, &kTwoSize, Log::ABC},
    {false, B::OtherShape, C::None, Plan::Open, &kTwoSize, Log::AB},
    {true, B::OtherShape, C::ThirdKnown, Plan::Open, &kTwoSize, Log::Fillers},
    {true, B::OtherShape, C::ThirdNew, Plan::Open, &kTwoSize, Log::Fillers},
    {false, B::SameShape, C::None, Plan::Strict, &kNoSize, Log::AB},
    {true, B::SameShape, C::ThirdKnown, Plan::Strict, &kAll09, Log::Fillers},
    {true, B::OtherShape, C::ThirdKnown, Plan::Strict, &kAll09, Log::Fillers},
    {true, B::OtherShape, C::ThirdNew, Plan::Strict, &kAll09, Log::Fillers},
    {false, B::SameShape, C::KnownKnown, Plan::CFitsStrict, &kAll09, Log::None},
    {true, B::SameShape, C::ThirdKnown, Plan::Strict, &kAll09, Log::None},
    {false, B::OtherShape, C::KnownNew, Plan::CFitsOpen, &kThreeSize, Log::ABC},
    {true, B::OtherShape, C::ThirdNew, Plan::Open, &kThreeSize, Log::Fillers},
    {false, B::OtherShape, C::KnownNew, Plan::CFitsOpen, &kThreeSize09, Log::None},
    {true, B::OtherShape, C::ThirdNew, Plan::Open, &kThreeSize09, Log::Fillers},
};

// Scenery by catalogue group: background and holder picture prefix.
struct Scenery {
  // Key of the lookup in sceneryOf, compared with the group of the record at position 0.
  const char* group;
  const char* background;
  // Completed with a holder's colour key to give the whole picture path: Holders/a_alet_ with mavi
  // gives Holders/a_alet_mavi.
  const char* holderPrefix;
};
// Groups g1 and g2 share one background and one holder style, so four groups give only three
// backgrounds, and a background alone does not tell which group was drawn.
const Scenery kScenery[] = {
    {"g1", "Backgrounds/a_orman", "Holders/a_cuval_"},
    {"g2", "Backgrounds/a_orman", "Holders/a_cuval_"},
    {"g3", "Backgrounds/a_hangar", "Holders/a_alet_"},
    {"g4", "Backgrounds/a_lumbo_ev", "Holders/a_klube_"},
};
// The result points into the constant table, so it stays valid and must not be freed. A group that
// is not listed gives null, which the caller has to test before use.
const Scenery* sceneryOf(const std::string& group) {
  // The std::string on the left makes this a comparison of text, not of pointers.
  for (const auto& s : kScenery)
    if (group == s.group) return &s;
  return nullptr;
}

// What one built colour level of table order `order` (1..21) promises
// whatever its draws give: one group and its scenery, B and C that pass the
// row's rules, every item of a band in the band's colour, the shapes the
// plan allows, the stated sizes, holders in A's, B's (and C's) colours, and
// the row's log lines (`log`, the level's own).
void checkColourLevel(World& w, int order, const std::vector<std::string>& log) {
  // Only 1 to 21 are valid here; 0 or 22 would index outside the table. For a late order the
  // caller has to pass the row that was replayed, not the order asked for: 22 with seed 3 is
  // checked as row 8. The log must then come without the leading 8:RND line, because the
  // comparisons at the end are exact.
  const Level& L = kLevels[order - 1];
  Catalogue cat("ShapeObjects/objects", {"g1", "g2", "g3", "g4"});
  // The items come in drawn position order, while number tells which scene item stands there.
  // Bands and fixed sizes go by position, later sizes by number, so the two must not be mixed up.
  const std::vector<Placed> items = placedItems(w, L.nine, cat);
  // A fatal check, since positions 0, band and 6 are read below without further tests. It leaves
  // only this function: the calling test goes on unless it looks for a fatal failure itself.
  ASSERT_EQ(items.size(), L.nine ? 9u : 8u);
  // Guards every record dereference that follows. A picture that matches no catalogue record would
  // otherwise crash the test instead of failing it.
  for (const auto& p : items) ASSERT_NE(p.record, nullptr);

  // Position 0 sets the group for the whole level; every other item is held against it, as levels
  // never mix groups.
  const std::string group = items[0].record->group;
  for (const auto& p : items) EXPECT_EQ(p.record->group, group) << "Item" << p.number;
  const Scenery* scenery = sceneryOf(group);
  ASSERT_NE(scenery, nullptr) << group;
  EXPECT_EQ(w.background(), scenery->background);

  // Nine items split into three bands of 3 and eight into two of 4, so B stands at position 3 or
  // 4. Later k / band gives the band's index and k % band == 0 its first position.
  const size_t band = L.nine ? 3 : 4;
  const ObjectItem& a = *items[0].record;
  const ObjectItem& b = *items[band].record;
  // Holds in all rows. The colours are the keys that match items to holders, so equal colours for
  // A and B would make two holders indistinguishable.
  EXPECT_NE(b.color, a.color) << "B has another colour";
  if (L.b == B::SameShape) {
    EXPECT_EQ(b.shape, a.shape) << "B has A's shape";
  } else {
    EXPECT_NE(b.shape, a.shape) << "B has another shape";
  }
  // C: shown at position 6 in the nine layout; in the eight layout named by
  // the log (orders 5 and 18).
  const ObjectItem* c = nullptr;
  // The third band starts at position 2 * 3 = 6, and its first item is C itself.
  if (L.nine && L.c != C::None) c = items[6].record;
  // In the eight layout C has no band of its own, so its name is taken from the third log line.
  // The size test keeps that read in range. Rows 16 and 20 also have a C but log nothing; c stays
  // null for them, and they are checked by the filler rules alone.
  if (!L.nine && L.log == Log::ABC && log.size() == 3) c = cat.find(log[2]);
  if (c) {
    // Known means already used by A or B. With the order 5 log g3_cekic_mavi, g3_anahtar_sari,
    // g3_tornavida_sari, C shares sari with B but has the shape of neither, which is what KnownNew
    // asks for.
    const bool knownColour = c->color == a.color || c->color == b.color;
    const bool knownShape = c->shape == a.shape || c->shape == b.shape;
    switch (L.c) {
      // Comparing with A's shape alone is enough, because both ThirdSame rows, 2 and 8, also give
      // B the shape of A.
      case C::ThirdSame: EXPECT_TRUE(!knownColour && c->shape == a.shape) << c->name; break;
      case C::ThirdKnown: EXPECT_TRUE(!knownColour && knownShape) << c->name; break;
      case C::ThirdNew: EXPECT_TRUE(!knownColour && !knownShape) << c->name; break;
      case C::KnownNew: EXPECT_TRUE(knownColour && !knownShape) << c->name; break;
      case C::KnownKnown: EXPECT_TRUE(knownColour && knownShape) << c->name; break;
      case C::None: break;
    }
  }

  // Indexed by k / band. In the eight layout the last entry may be null, but 7 / 4 is 1, so it is
  // not reached; in the nine layout 8 / 3 is 2 and C must be set.
  const ObjectItem* bandRecord[3] = {&a, &b, c};
  const bool cFits = L.plan == Plan::CFitsOpen || L.plan == Plan::CFitsStrict;
  const bool strict = L.plan == Plan::Strict || L.plan == Plan::CFitsStrict;
  // Gathers the shapes of all positions, the bands' own records and C included, for the bound
  // after the loop.
  std::set<std::string> shapes;
  // The log that a Fillers row must have produced, rebuilt from what is on screen. Those rows are
  // all nine-item levels with 3 own records, so 6 lines are expected.
  std::vector<std::string> fillerLines;
  for (size_t k = 0; k < items.size(); ++k) {
    SCOPED_TRACE("position " + std::to_string(k) + " Item" + std::to_string(items[k].number));
    const ObjectItem& shown = *items[k].record;
    // At position 5, for instance, the nine layout gives 5 / 3 = 1 and the eight layout 5 / 4 = 1,
    // B in both cases.
    const ObjectItem& own = *bandRecord[k / band];
    shapes.insert(shown.shape);
    // The item's key in this game is its colour, the same value that the holders are given, so a
    // shown picture of one colour with the key of another would send the item to the wrong holder.
    EXPECT_EQ(items[k].item->Properity, shown.color);
    EXPECT_EQ(shown.color, own.color) << "every item of a band has the band's colour";
    // The position decides first, then the item number. In the order 21 case with seed 3, Item8 at
    // position 0 gets first[0] = 0.9 although byNumber[7] is 0.5, and Item1 at position 3 is past
    // the list and gets byNumber[0] = 0.7.
    const float s = k < L.scales->first.size() ? L.scales->first[k] : L.scales->byNumber[items[k].number - 1];
    EXPECT_EQ(items[k].object->localScale(), eng::Vec3(s, s, s));
    EXPECT_NEAR(angleDiff(items[k].object->localEulerAngles().z, 0), 0, 1e-3) << "colour items are never turned";
    // Positions 0, 3 and 6, or 0 and 4, show A, B and C themselves. They are not fillers and must
    // not add a line to fillerLines.
    if (k % band == 0) continue;  // the band's own record
    // Equal names are a stronger demand than equal shape and colour, so the remaining rules are
    // skipped. No Copies row logs its fillers, so skipping the line below loses nothing.
    if (L.plan == Plan::Copies) {
      EXPECT_EQ(shown.name, own.name);
      continue;
    }
    // Positions 1 and 5 are the first places after A (0) and B (4) in the eight layout, the only
    // layout with CFits plans. C takes one of the two by its colour; the other is an ordinary
    // filler and falls through to the rules below. With c null, both fall through.
    if (cFits && c && ((k == 1 && c->color == a.color) || (k == 5 && c->color == b.color))) {
      EXPECT_EQ(shown.name, c->name) << "C shows where its colour fits";
      continue;
    }
    // Where C stands unnamed (order 16) it has the band's colour and, its
    // shape being A's, passes the strict test too.
    if (strict) {
      // Together with the colour check above, this ties a strict filler to the shape and colour of
      // its band's record, though another record with the same two values may still be shown.
      EXPECT_EQ(shown.shape, own.shape);
    }
    // Built in position order, because the comparison with the log is by order as well as content.
    // Rows that log something else build the list too but do not compare it.
    fillerLines.push_back(shown.name + "--" + shown.colorWeight);
  }
  // Open fillers may borrow a shape from another band, so they cannot be tied to their own record.
  // What can be tested is that no shape from outside the chosen records slips in: at most two with
  // A and B, three when the row has a C. For row 20, whose C is not named, this bound is the only
  // check on the shape of its fillers.
  if (!strict && L.plan != Plan::Copies) {
    EXPECT_LE(shapes.size(), L.c == C::None ? 2u : 3u) << "fillers take the shapes of the chosen records";
  }

  // The order matters: entry i belongs to holder child i, so A's colour is first, B's second and
  // C's third.
  std::vector<std::string> keys = {a.color, b.color};
  // Safe to dereference only because every nine row in kLevels has a C. The eight layout adds no
  // third key, since its C shares the colour of A or B.
  if (L.nine) keys.push_back(c->color);
  expectHandOver(w, L.nine, keys, "ShapeObjects/");
  eng::Object& set = L.nine ? w.nineHolders() : w.eightHolders();
  // Ties the holder picture to both the group's style and the key at the same index, so swapped
  // holders fail even if each picture is one of the expected set.
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(set.child(i)->getComponent<eng::SpriteRenderer>()->spritePath(), scenery->holderPrefix + keys[i]);

  switch (L.log) {
    case Log::CountAB: EXPECT_EQ(log, (std::vector<std::string>{"16", a.name, b.name})); break;
    case Log::AB: EXPECT_EQ(log, (std::vector<std::string>{a.name, b.name})); break;
    case Log::ABC:
      // Fatal, as the three lines are indexed next.
      ASSERT_EQ(log.size(), 3u);
      EXPECT_EQ(log[0], a.name);
      EXPECT_EQ(log[1], b.name);
      // In the eight layout C was itself looked up from log[2], so comparing the two would prove
      // nothing. Only the nine layout has an independent C, taken from the screen.
      if (L.nine) {
        EXPECT_EQ(log[2], c->name);
      }
      break;
    case Log::Fillers: EXPECT_EQ(log, fillerLines); break;
    // Rows 16, 17 and 20 write nothing, so even one stray line fails here.
    case Log::None: EXPECT_TRUE(log.empty()); break;
  }
}

// Late orders replay a random table order from 7 to 21, and over many seeds
// every one of them comes up.
TEST(ColourLevelsReplay, LateOrdersCoverSevenToTwentyOne) {
  std::set<int> seen;
  // The seeds are fixed, so the outcome repeats from run to run. With 15 possible rows, 120 builds
  // give each about 8 chances; lowering the count could leave a row unseen without any change in
  // the game.
  for (unsigned long long seed = 1; seed <= 120; ++seed) {
    World w(seed);
    w.build(1, 25);
    const auto log = w.levelLog();
    // Stops before front() is called on an empty vector, which would be undefined.
    ASSERT_FALSE(log.empty());
    // The first line of a replay looks like 18:RND. std::stoi reads the leading digits and stops
    // at the colon, giving 18; a line that does not start with a number makes it throw, which also
    // fails the test.
    seen.insert(std::stoi(log.front()));
  }
  std::set<int> all;
  for (int r = 7; r <= 21; ++r) all.insert(r);
  // Equality of the sets works both ways: a row missing from 7 to 21 fails, and so does a draw
  // outside that range, such as 6 or 22.
  EXPECT_EQ(seen, all);
}

// In the eight layout with a known-colour C, C shows in the band of its
// colour; over many seeds it takes A's colour and B's. (The cases above
// show it at position 1 and at position 5.) A, B and C are named by the log.
TEST(ColourLevelsCIfFits, CTakesAsColourAndBsAndShowsInItsBand) {
  // These are the eight-item rows that name their C in the log. Row 20 has the same rule for C but
  // logs nothing, so it cannot be followed this way.
  for (int order : {5, 18}) {
    int ofA = 0, ofB = 0;
    for (unsigned long long seed = 1; seed <= 60; ++seed) {
      SCOPED_TRACE("order " + std::to_string(order) + " seed " + std::to_string(seed));
      World w(seed);
      w.build(1, order);
      Catalogue cat("ShapeObjects/objects", {"g1", "g2", "g3", "g4"});
      const auto log = w.levelLog();
      ASSERT_EQ(log.size(), 3u);
      const ObjectItem* a = cat.find(log[0]);
      const ObjectItem* b = cat.find(log[1]);
      const ObjectItem* c = cat.find(log[2]);
      // Each logged name has to be a catalogue record; the colours are read from these pointers on
      // the next lines.
      ASSERT_TRUE(a && b && c);
      ASSERT_TRUE(c->color == a->color || c->color == b->color) << c->name;
      // The comparison adds 0 or 1. As A and B differ in colour and C has one of the two, each
      // seed raises exactly one of the counters.
      ofA += c->color == a->color;
      ofB += c->color == b->color;
      int shown = 0;
      // Looks the items up by number and not by position, because the claim is only that C is
      // shown somewhere with its own colour as key.
      for (int j = 1; j <= 8; ++j) {
        auto* it = w.eightObjects().findChild("Item" + std::to_string(j))->getComponent<game::Item>();
        // The && binds tighter than +=, so an item counts only when both its picture name and its
        // key are C's.
        shown += it->imageName == c->name && it->Properity == c->color;
      }
      // At least one, not exactly one: the open fillers may draw C's record again in another place
      // of the band.
      EXPECT_GE(shown, 1) << "C shows in the band of its colour";
    }
    // Without these two totals, a build that gave C the same band every time would pass all the
    // checks inside the loop.
    EXPECT_GT(ofA, 0) << "order " << order;
    EXPECT_GT(ofB, 0) << "order " << order;
  }
}

// Every background of the colour game comes up.
TEST(ColourLevelsScenery, EveryBackgroundComesUp) {
  std::set<std::string> backgrounds;
  for (unsigned long long seed = 1; seed <= 40; ++seed) {
    World w(seed);
    // Order 3 is inside the table, so it is built as it stands and the seed alone decides which
    // group, and with it which background, is drawn.
    w.build(1, 3);
    backgrounds.insert(w.background());
  }
  // Three backgrounds stand for four groups, so this does not show that both g1 and g2 were drawn.
  // Being an equality, it also rejects a background outside the list.
  EXPECT_EQ(backgrounds,
            (std::set<std::string>{"Backgrounds/a_orman", "Backgrounds/a_hangar", "Backgrounds/a_lumbo_ev"}));
}

}  // namespace

// The colour game's row of the every-order table.
const levels_test::GameLevels& levels_test::colourLevels() {
  // Made on the first call and kept for the rest of the program, so the returned reference stays
  // valid and callers do not depend on the order in which source files are initialised. The
  // numbers are game type 1, the 21 table rows and the replay range 7 to 21; they have to change
  // together with kLevels. The lambda turns a row from 1 to 21 into its item count, so row 1 gives
  // 8 and row 2 gives 9.
  static const GameLevels g{
      "colour", 1, 21, 7, 21, checkColourLevel, [](int row) -> size_t { return kLevels[row - 1].nine ? 9 : 8; }};
  return g;
}
