// The size game's levels. A table of cases states, for every row of the
// level table and for late orders, what a seeded build must show: the
// background, the holders' shared picture and scales, every position's
// item, size key, scale and picture (the pick, or the pictures a filler may
// be drawn from) and the log lines. Beside it, what every row promises
// whatever the draws give, for the every-order test, and the random parts
// over many seeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "level_test_support.h"

namespace {

using game::ObjectItem;
using namespace levels_test;

// Each case's B and C are the first records of the group, in catalogue
// order, that pass the row's partner tests against the picks before them.
// Each case: {order, seed, row built, backgrounds, holder keys, holder pictures, holder scales,
//   positions {item number, key, scale, turn, filler?, pictures}, log lines, filler lines follow?}
// clang-format off
const LevelCase kSizeCases[] = {
    {1, 1, 1, {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"},
     {"g", "s"}, {"Holders/a_klube_scale", "Holders/a_klube_scale"}, {1, 0.5f},
     {{5, "g", 1, 0, false, {"g4_top_kirmizi"}},
      {6, "g", 1, 0, false, {"g4_top_kirmizi"}},
      {7, "g", 1, 0, false, {"g4_top_kirmizi"}},
      {2, "g", 1, 0, false, {"g4_top_kirmizi"}},
      {4, "s", 0.5f, 0, false, {"g4_top_kirmizi"}},
      {8, "s", 0.5f, 0, false, {"g4_top_kirmizi"}},
      {3, "s", 0.5f, 0, false, {"g4_top_kirmizi"}},
      {1, "s", 0.5f, 0, false, {"g4_top_kirmizi"}}},
     {"16", "g4_top_kirmizi"}, false},
    {2, 1, 2, {"Backgrounds/a_hangar"},
     {"g", "m", "s"}, {"Holders/a_alet_scale", "Holders/a_alet_scale", "Holders/a_alet_scale"}, {1, 0.7f, 0.5f},
     {{5, "g", 1, 0, false, {"g3_cekic_kirmizi"}},
      {9, "g", 1, 0, false, {"g3_cekic_kirmizi"}},
      {6, "g", 1, 0, false, {"g3_cekic_kirmizi"}},
      {7, "m", 0.7f, 0, false, {"g3_cekic_kirmizi"}},
      {2, "m", 0.7f, 0, false, {"g3_cekic_kirmizi"}},
      {4, "m", 0.7f, 0, false, {"g3_cekic_kirmizi"}},
      {8, "s", 0.3f, 0, false, {"g3_cekic_kirmizi"}},
      {3, "s", 0.3f, 0, false, {"g3_cekic_kirmizi"}},
      {1, "s", 0.3f, 0, false, {"g3_cekic_kirmizi"}}},
     {"g3_cekic_kirmizi"}, false},
    {3, 2, 3, {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"},
     {"g", "s"}, {"Holders/a_cuval_scale", "Holders/a_cuval_scale"}, {1, 0.5f},
     {{6, "g", 1, 0, false, {"g2_kus_kirmizi"}},
      {8, "g", 1, 0, true, {"g2_kus_kirmizi", "g2_kus_sari"}},
      {7, "g", 1, 0, true, {"g2_kus_kirmizi", "g2_kus_sari"}},
      {2, "g", 1, 0, true, {"g2_kus_kirmizi", "g2_kus_sari"}},
      {5, "s", 0.5f, 0, false, {"g2_kus_sari"}},
      {1, "s", 0.5f, 0, true, {"g2_kus_kirmizi", "g2_kus_sari"}},
      {4, "s", 0.5f, 0, true, {"g2_kus_kirmizi", "g2_kus_sari"}},
      {3, "s", 0.5f, 0, true, {"g2_kus_kirmizi", "g2_kus_sari"}}},
     {"16", "g2_kus_kirmizi", "g2_kus_sari"}, false},
    {4, 3, 4, {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"},
     {"g", "m", "s"}, {"Holders/a_cuval_scale", "Holders/a_cuval_scale", "Holders/a_cuval_scale"}, {1, 0.7f, 0.5f},
     {{8, "g", 1, 0, false, {"g1_elma_kirmizi"}},
      {9, "g", 1, 0, true, {"g1_elma_kirmizi", "g1_elma_sari"}},
      {5, "g", 1, 0, true, {"g1_elma_kirmizi", "g1_elma_sari"}},
      {1, "m", 0.7f, 0, false, {"g1_elma_sari"}},
      {2, "m", 0.7f, 0, true, {"g1_elma_kirmizi", "g1_elma_sari"}},
      {6, "m", 0.7f, 0, true, {"g1_elma_kirmizi", "g1_elma_sari"}},
      {4, "s", 0.3f, 0, false, {"g1_elma_sari"}},
      {3, "s", 0.3f, 0, true, {"g1_elma_kirmizi", "g1_elma_sari"}},
      {7, "s", 0.3f, 0, true, {"g1_elma_kirmizi", "g1_elma_sari"}}},
     {}, true},
    {5, 4, 5, {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"},
     {"g", "s"}, {"Holders/a_klube_scale", "Holders/a_klube_scale"}, {1, 0.5f},
     {{2, "g", 1, 0, false, {"g4_top_kirmizi"}},
      {4, "g", 1, 0, true, {"g4_corap_kirmizi", "g4_top_kirmizi"}},
      {5, "g", 1, 0, true, {"g4_corap_kirmizi", "g4_top_kirmizi"}},
      {7, "g", 1, 0, true, {"g4_corap_kirmizi", "g4_top_kirmizi"}},
      {8, "s", 0.5f, 0, false, {"g4_corap_kirmizi"}},
      {6, "s", 0.5f, 0, true, {"g4_corap_kirmizi", "g4_top_kirmizi"}},
      {1, "s", 0.5f, 0, true, {"g4_corap_kirmizi", "g4_top_kirmizi"}},
      {3, "s", 0.5f, 0, true, {"g4_corap_kirmizi", "g4_top_kirmizi"}}},
     {"16", "g4_top_kirmizi", "g4_corap_kirmizi"}, false},
    {6, 2, 6, {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"},
     {"g", "m", "s"}, {"Holders/a_cuval_scale", "Holders/a_cuval_scale", "Holders/a_cuval_scale"}, {1, 0.7f, 0.5f},
     {{6, "g", 1, 0, false, {"g2_kus_kirmizi"}},
      {8, "g", 1, 0, true, {"g2_kus_kirmizi", "g2_salyangoz_kirmizi"}},
      {7, "g", 1, 0, true, {"g2_kus_kirmizi", "g2_salyangoz_kirmizi"}},
      {2, "m", 0.7f, 0, false, {"g2_salyangoz_kirmizi"}},
      {5, "m", 0.7f, 0, true, {"g2_kus_kirmizi", "g2_salyangoz_kirmizi"}},
      {1, "m", 0.7f, 0, true, {"g2_kus_kirmizi", "g2_salyangoz_kirmizi"}},
      {4, "s", 0.3f, 0, false, {"g2_salyangoz_kirmizi"}},
      {9, "s", 0.3f, 0, true, {"g2_kus_kirmizi", "g2_salyangoz_kirmizi"}},
      {3, "s", 0.3f, 0, true, {"g2_kus_kirmizi", "g2_salyangoz_kirmizi"}}},
     {}, true},
    {7, 3, 7, {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"},
     {"g", "s"}, {"Holders/a_cuval_scale", "Holders/a_cuval_scale"}, {1, 0.5f},
     {{8, "g", 1, 0, false, {"g1_elma_kirmizi"}},
      {5, "g", 1, 0, true, {"g1_elma_kirmizi", "g1_elma_sari", "g1_elma_yesil"}},
      {1, "g", 1, 0, true, {"g1_elma_kirmizi", "g1_elma_sari", "g1_elma_yesil"}},
      {2, "g", 1, 0, false, {"g1_elma_sari"}},
      {6, "s", 0.5f, 0, true, {"g1_elma_kirmizi", "g1_elma_sari", "g1_elma_yesil"}},
      {4, "s", 0.5f, 0, true, {"g1_elma_kirmizi", "g1_elma_sari", "g1_elma_yesil"}},
      {3, "s", 0.5f, 0, false, {"g1_elma_yesil"}},
      {7, "s", 0.5f, 0, true, {"g1_elma_kirmizi", "g1_elma_sari", "g1_elma_yesil"}}},
     {}, true},
    {8, 4, 8, {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"},
     {"g", "m", "s"}, {"Holders/a_klube_scale", "Holders/a_klube_scale", "Holders/a_klube_scale"}, {1, 0.7f, 0.5f},
     {{2, "g", 1, 0, false, {"g4_top_kirmizi"}},
      {9, "g", 1, 0, true, {"g4_top_kirmizi", "g4_top_sari", "g4_top_yesil"}},
      {4, "g", 1, 0, true, {"g4_top_kirmizi", "g4_top_sari", "g4_top_yesil"}},
      {5, "m", 0.7f, 0, false, {"g4_top_sari"}},
      {7, "m", 0.7f, 0, true, {"g4_top_kirmizi", "g4_top_sari", "g4_top_yesil"}},
      {8, "m", 0.7f, 0, true, {"g4_top_kirmizi", "g4_top_sari", "g4_top_yesil"}},
      {6, "s", 0.3f, 0, false, {"g4_top_yesil"}},
      {1, "s", 0.3f, 0, true, {"g4_top_kirmizi", "g4_top_sari", "g4_top_yesil"}},
      {3, "s", 0.3f, 0, true, {"g4_top_kirmizi", "g4_top_sari", "g4_top_yesil"}}},
     {}, true},
    {9, 1, 9, {"Backgrounds/a_hangar"},
     {"g", "s"}, {"Holders/a_alet_scale", "Holders/a_alet_scale"}, {1, 0.5f},
     {{5, "g", 1, 0, false, {"g3_cekic_kirmizi"}},
      {6, "g", 1, 0, true, {"g3_anahtar_kirmizi", "g3_cekic_kirmizi", "g3_tornavida_kirmizi"}},
      {7, "g", 1, 0, true, {"g3_anahtar_kirmizi", "g3_cekic_kirmizi", "g3_tornavida_kirmizi"}},
      {2, "g", 1, 0, false, {"g3_anahtar_kirmizi"}},
      {4, "s", 0.5f, 0, true, {"g3_anahtar_kirmizi", "g3_cekic_kirmizi", "g3_tornavida_kirmizi"}},
      {8, "s", 0.5f, 0, true, {"g3_anahtar_kirmizi", "g3_cekic_kirmizi", "g3_tornavida_kirmizi"}},
      {3, "s", 0.5f, 0, false, {"g3_tornavida_kirmizi"}},
      {1, "s", 0.5f, 0, true, {"g3_anahtar_kirmizi", "g3_cekic_kirmizi", "g3_tornavida_kirmizi"}}},
     {}, true},
    {10, 2, 10, {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"},
     {"g", "m", "s"}, {"Holders/a_cuval_scale", "Holders/a_cuval_scale", "Holders/a_cuval_scale"}, {1, 0.7f, 0.5f},
     {{6, "g", 1, 0, false, {"g2_kus_kirmizi"}},
      {8, "g", 1, 0, true, {"g2_kelebek_kirmizi", "g2_kus_kirmizi", "g2_salyangoz_kirmizi"}},
      {7, "g", 1, 0, true, {"g2_kelebek_kirmizi", "g2_kus_kirmizi", "g2_salyangoz_kirmizi"}},
      {2, "m", 0.7f, 0, false, {"g2_salyangoz_kirmizi"}},
      {5, "m", 0.7f, 0, true, {"g2_kelebek_kirmizi", "g2_kus_kirmizi", "g2_salyangoz_kirmizi"}},
      {1, "m", 0.7f, 0, true, {"g2_kelebek_kirmizi", "g2_kus_kirmizi", "g2_salyangoz_kirmizi"}},
      {4, "s", 0.3f, 0, false, {"g2_kelebek_kirmizi"}},
      {9, "s", 0.3f, 0, true, {"g2_kelebek_kirmizi", "g2_kus_kirmizi", "g2_salyangoz_kirmizi"}},
      {3, "s", 0.3f, 0, true, {"g2_kelebek_kirmizi", "g2_kus_kirmizi", "g2_salyangoz_kirmizi"}}},
     {}, true},
    {11, 3, 11, {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"},
     {"g", "s"}, {"Holders/a_cuval_scale", "Holders/a_cuval_scale"}, {1, 0.5f},
     {{8, "g", 1, 0, false, {"g1_elma_kirmizi"}},
      {5, "g", 1, 0, true, {"g1_elma_kirmizi",
       "g1_elma_sari", "g1_elma_yesil", "g1_mantar_kirmizi", "g1_mantar_sari", "g1_mantar_yesil", "g1_yaprak_kirmizi",
       "g1_yaprak_sari", "g1_yaprak_yesil"}},
      {1, "g", 1, 0, true, {"g1_elma_kirmizi",
       "g1_elma_sari", "g1_elma_yesil", "g1_mantar_kirmizi", "g1_mantar_sari", "g1_mantar_yesil", "g1_yaprak_kirmizi",
       "g1_yaprak_sari", "g1_yaprak_yesil"}},
      {2, "g", 1, 0, false, {"g1_yaprak_sari"}},
      {6, "s", 0.5f, 0, true, {"g1_elma_kirmizi",
       "g1_elma_sari", "g1_elma_yesil", "g1_mantar_kirmizi", "g1_mantar_sari", "g1_mantar_yesil", "g1_yaprak_kirmizi",
       "g1_yaprak_sari", "g1_yaprak_yesil"}},
      {4, "s", 0.5f, 0, true, {"g1_elma_kirmizi",
       "g1_elma_sari", "g1_elma_yesil", "g1_mantar_kirmizi", "g1_mantar_sari", "g1_mantar_yesil", "g1_yaprak_kirmizi",
       "g1_yaprak_sari", "g1_yaprak_yesil"}},
      {3, "s", 0.5f, 0, false, {"g1_mantar_yesil"}},
      {7, "s", 0.5f, 0, true, {"g1_elma_kirmizi",
       "g1_elma_sari", "g1_elma_yesil", "g1_mantar_kirmizi", "g1_mantar_sari", "g1_mantar_yesil", "g1_yaprak_kirmizi",
       "g1_yaprak_sari", "g1_yaprak_yesil"}}},
     {}, true},
    {12, 4, 12, {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"},
     {"g", "m", "s"}, {"Holders/a_klube_scale", "Holders/a_klube_scale", "Holders/a_klube_scale"}, {1, 0.7f, 0.5f},
     {{2, "g", 1, 0, false, {"g4_top_kirmizi"}},
      {9, "g", 1, 0, true, {"g4_corap_kirmizi",
       "g4_corap_sari", "g4_corap_yesil", "g4_sapka_kirmizi", "g4_sapka_sari", "g4_sapka_yesil", "g4_top_kirmizi",
       "g4_top_sari", "g4_top_yesil"}},
      {4, "g", 1, 0, true, {"g4_corap_kirmizi",
       "g4_corap_sari", "g4_corap_yesil", "g4_sapka_kirmizi", "g4_sapka_sari", "g4_sapka_yesil", "g4_top_kirmizi",
       "g4_top_sari", "g4_top_yesil"}},
      {5, "m", 0.7f, 0, false, {"g4_corap_sari"}},
      {7, "m", 0.7f, 0, true, {"g4_corap_kirmizi",
       "g4_corap_sari", "g4_corap_yesil", "g4_sapka_kirmizi", "g4_sapka_sari", "g4_sapka_yesil", "g4_top_kirmizi",
       "g4_top_sari", "g4_top_yesil"}},
      {8, "m", 0.7f, 0, true, {"g4_corap_kirmizi",
       "g4_corap_sari", "g4_corap_yesil", "g4_sapka_kirmizi", "g4_sapka_sari", "g4_sapka_yesil", "g4_top_kirmizi",
       "g4_top_sari", "g4_top_yesil"}},
      {6, "s", 0.3f, 0, false, {"g4_sapka_yesil"}},
      {1, "s", 0.3f, 0, true, {"g4_corap_kirmizi",
       "g4_corap_sari", "g4_corap_yesil", "g4_sapka_kirmizi", "g4_sapka_sari", "g4_sapka_yesil", "g4_top_kirmizi",
       "g4_top_sari", "g4_top_yesil"}},
      {3, "s", 0.3f, 0, true, {"g4_corap_kirmizi",
       "g4_corap_sari", "g4_corap_yesil", "g4_sapka_kirmizi", "g4_sapka_sari", "g4_sapka_yesil", "g4_top_kirmizi",
       "g4_top_sari", "g4_top_yesil"}}},
     {}, true},
    {13, 1, 13, {"Backgrounds/a_hangar"},
     {"g", "s"}, {"Holders/a_alet_scale", "Holders/a_alet_scale"}, {1, 0.5f},
     {{5, "g", 1, 0, false, {"g3_cekic_mavi"}},
      {6, "g", 1, 0, true, {"g3_anahtar_mavi", "g3_cekic_mavi"}},
      {7, "g", 1, 0, true, {"g3_anahtar_mavi", "g3_cekic_mavi"}},
      {2, "g", 1, 0, true, {"g3_anahtar_mavi", "g3_cekic_mavi"}},
      {4, "s", 0.5f, 0, false, {"g3_anahtar_mavi"}},
      {8, "s", 0.5f, 0, true, {"g3_anahtar_mavi", "g3_cekic_mavi"}},
      {3, "s", 0.5f, 0, true, {"g3_anahtar_mavi", "g3_cekic_mavi"}},
      {1, "s", 0.5f, 0, true, {"g3_anahtar_mavi", "g3_cekic_mavi"}}},
     {"16", "g3_cekic_mavi", "g3_anahtar_mavi"}, false},
    {14, 2, 14, {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"},
     {"g", "m", "s"}, {"Holders/a_cuval_scale", "Holders/a_cuval_scale", "Holders/a_cuval_scale"}, {1, 0.7f, 0.5f},
     {{6, "g", 1, 0, false, {"g2_bocek_yesil"}},
      {8, "g", 1, 0, true, {"g2_bocek_yesil", "g2_salyangoz_yesil"}},
      {7, "g", 1, 0, true, {"g2_bocek_yesil", "g2_salyangoz_yesil"}},
      {2, "m", 0.7f, 0, false, {"g2_salyangoz_yesil"}},
      {5, "m", 0.7f, 0, true, {"g2_bocek_yesil", "g2_salyangoz_yesil"}},
      {1, "m", 0.7f, 0, true, {"g2_bocek_yesil", "g2_salyangoz_yesil"}},
      {4, "s", 0.3f, 0, false, {"g2_salyangoz_yesil"}},
      {9, "s", 0.3f, 0, true, {"g2_bocek_yesil", "g2_salyangoz_yesil"}},
      {3, "s", 0.3f, 0, true, {"g2_bocek_yesil", "g2_salyangoz_yesil"}}},
     {}, true},
    {15, 3, 15, {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"},
     {"g", "s"}, {"Holders/a_cuval_scale", "Holders/a_cuval_scale"}, {1, 0.5f},
     {{8, "g", 1, 0, false, {"g1_yaprak_mavi"}},
      {5, "g", 1, 0, true, {"g1_cicek_mavi",
       "g1_cicek_sari", "g1_mantar_mavi", "g1_mantar_sari", "g1_yaprak_mavi", "g1_yaprak_sari"}},
      {1, "g", 1, 0, true, {"g1_cicek_mavi",
       "g1_cicek_sari", "g1_mantar_mavi", "g1_mantar_sari", "g1_yaprak_mavi", "g1_yaprak_sari"}},
      {2, "g", 1, 0, false, {"g1_mantar_sari"}},
      {6, "s", 0.5f, 0, true, {"g1_cicek_mavi",
       "g1_cicek_sari", "g1_mantar_mavi", "g1_mantar_sari", "g1_yaprak_mavi", "g1_yaprak_sari"}},
      {4, "s", 0.5f, 0, true, {"g1_cicek_mavi",
       "g1_cicek_sari", "g1_mantar_mavi", "g1_mantar_sari", "g1_yaprak_mavi", "g1_yaprak_sari"}},
      {3, "s", 0.5f, 0, false, {"g1_cicek_sari"}},
      {7, "s", 0.5f, 0, true, {"g1_cicek_mavi",
       "g1_cicek_sari", "g1_mantar_mavi", "g1_mantar_sari", "g1_yaprak_mavi", "g1_yaprak_sari"}}},
     {"--2", "--4", "--8"}, true},
    {16, 4, 16, {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"},
     {"g", "m", "s"}, {"Holders/a_klube_scale", "Holders/a_klube_scale", "Holders/a_klube_scale"}, {1, 0.7f, 0.5f},
     {{2, "g", 1, 0, false, {"g4_sapka_yesil"}},
      {9, "g", 1, 0, true, {"g4_corap_sari",
       "g4_corap_yesil", "g4_fincan_sari", "g4_fincan_yesil", "g4_sapka_sari", "g4_sapka_yesil"}},
      {4, "g", 1, 0, true, {"g4_corap_sari",
       "g4_corap_yesil", "g4_fincan_sari", "g4_fincan_yesil", "g4_sapka_sari", "g4_sapka_yesil"}},
      {5, "m", 0.7f, 0, false, {"g4_corap_sari"}},
      {7, "m", 0.7f, 0, true, {"g4_corap_sari",
       "g4_corap_yesil", "g4_fincan_sari", "g4_fincan_yesil", "g4_sapka_sari", "g4_sapka_yesil"}},
      {8, "m", 0.7f, 0, true, {"g4_corap_sari",
       "g4_corap_yesil", "g4_fincan_sari", "g4_fincan_yesil", "g4_sapka_sari", "g4_sapka_yesil"}},
      {6, "s", 0.3f, 0, false, {"g4_fincan_sari"}},
      {1, "s", 0.3f, 0, true, {"g4_corap_sari",
       "g4_corap_yesil", "g4_fincan_sari", "g4_fincan_yesil", "g4_sapka_sari", "g4_sapka_yesil"}},
      {3, "s", 0.3f, 0, true, {"g4_corap_sari",
       "g4_corap_yesil", "g4_fincan_sari", "g4_fincan_yesil", "g4_sapka_sari", "g4_sapka_yesil"}}},
     {"--5", "--0", "--8"}, true},
    {17, 1, 17, {"Backgrounds/a_hangar"},
     {"g", "s"}, {"Holders/a_alet_scale", "Holders/a_alet_scale"}, {1, 0.5f},
     {{5, "g", 1, 0, false, {"g3_cekic_mavi"}},
      {6, "g", 1, 0, true, {"g3_anahtar_mavi",
       "g3_anahtar_sari", "g3_anahtar_yesil", "g3_cekic_mavi", "g3_cekic_sari", "g3_cekic_yesil", "g3_tornavida_mavi",
       "g3_tornavida_sari", "g3_tornavida_yesil"}},
      {7, "g", 1, 0, true, {"g3_anahtar_mavi",
       "g3_anahtar_sari", "g3_anahtar_yesil", "g3_cekic_mavi", "g3_cekic_sari", "g3_cekic_yesil", "g3_tornavida_mavi",
       "g3_tornavida_sari", "g3_tornavida_yesil"}},
      {2, "g", 1, 0, false, {"g3_anahtar_sari"}},
      {4, "s", 0.5f, 0, true, {"g3_anahtar_mavi",
       "g3_anahtar_sari", "g3_anahtar_yesil", "g3_cekic_mavi", "g3_cekic_sari", "g3_cekic_yesil", "g3_tornavida_mavi",
       "g3_tornavida_sari", "g3_tornavida_yesil"}},
      {8, "s", 0.5f, 0, true, {"g3_anahtar_mavi",
       "g3_anahtar_sari", "g3_anahtar_yesil", "g3_cekic_mavi", "g3_cekic_sari", "g3_cekic_yesil", "g3_tornavida_mavi",
       "g3_tornavida_sari", "g3_tornavida_yesil"}},
      {3, "s", 0.5f, 0, false, {"g3_tornavida_yesil"}},
      {1, "s", 0.5f, 0, true, {"g3_anahtar_mavi",
       "g3_anahtar_sari", "g3_anahtar_yesil", "g3_cekic_mavi", "g3_cekic_sari", "g3_cekic_yesil", "g3_tornavida_mavi",
       "g3_tornavida_sari", "g3_tornavida_yesil"}}},
     {"--14", "--0", "--5"}, true},
    {18, 2, 18, {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"},
     {"g", "m", "s"}, {"Holders/a_cuval_scale", "Holders/a_cuval_scale", "Holders/a_cuval_scale"}, {1, 0.7f, 0.5f},
     {{6, "g", 1, 0, false, {"g2_bocek_yesil"}},
      {8, "g", 1, 0, true, {"g2_bocek_mavi",
       "g2_bocek_sari", "g2_bocek_yesil", "g2_kelebek_mavi", "g2_kelebek_sari", "g2_kelebek_yesil",
       "g2_salyangoz_mavi", "g2_salyangoz_sari", "g2_salyangoz_yesil"}},
      {7, "g", 1, 0, true, {"g2_bocek_mavi",
       "g2_bocek_sari", "g2_bocek_yesil", "g2_kelebek_mavi", "g2_kelebek_sari", "g2_kelebek_yesil",
       "g2_salyangoz_mavi", "g2_salyangoz_sari", "g2_salyangoz_yesil"}},
      {2, "m", 0.7f, 0, false, {"g2_salyangoz_sari"}},
      {5, "m", 0.7f, 0, true, {"g2_bocek_mavi",
       "g2_bocek_sari", "g2_bocek_yesil", "g2_kelebek_mavi", "g2_kelebek_sari", "g2_kelebek_yesil",
       "g2_salyangoz_mavi", "g2_salyangoz_sari", "g2_salyangoz_yesil"}},
      {1, "m", 0.7f, 0, true, {"g2_bocek_mavi",
       "g2_bocek_sari", "g2_bocek_yesil", "g2_kelebek_mavi", "g2_kelebek_sari", "g2_kelebek_yesil",
       "g2_salyangoz_mavi", "g2_salyangoz_sari", "g2_salyangoz_yesil"}},
      {4, "s", 0.3f, 0, false, {"g2_kelebek_mavi"}},
      {9, "s", 0.3f, 0, true, {"g2_bocek_mavi",
       "g2_bocek_sari", "g2_bocek_yesil", "g2_kelebek_mavi", "g2_kelebek_sari", "g2_kelebek_yesil",
       "g2_salyangoz_mavi", "g2_salyangoz_sari", "g2_salyangoz_yesil"}},
      {3, "s", 0.3f, 0, true, {"g2_bocek_mavi",
       "g2_bocek_sari", "g2_bocek_yesil", "g2_kelebek_mavi", "g2_kelebek_sari", "g2_kelebek_yesil",
       "g2_salyangoz_mavi", "g2_salyangoz_sari", "g2_salyangoz_yesil"}}},
     {"--9", "--0", "--6"}, true},
    {19, 2, 12, {"Backgrounds/a_hangar"},
     {"g", "m", "s"}, {"Holders/a_alet_scale", "Holders/a_alet_scale", "Holders/a_alet_scale"}, {1, 0.7f, 0.5f},
     {{6, "g", 1, 0, false, {"g3_cekic_kirmizi"}},
      {8, "g", 1, 0, true, {"g3_anahtar_kirmizi",
       "g3_anahtar_sari", "g3_anahtar_yesil", "g3_cekic_kirmizi", "g3_cekic_sari", "g3_cekic_yesil",
       "g3_tornavida_kirmizi", "g3_tornavida_sari", "g3_tornavida_yesil"}},
      {7, "g", 1, 0, true, {"g3_anahtar_kirmizi",
       "g3_anahtar_sari", "g3_anahtar_yesil", "g3_cekic_kirmizi", "g3_cekic_sari", "g3_cekic_yesil",
       "g3_tornavida_kirmizi", "g3_tornavida_sari", "g3_tornavida_yesil"}},
      {2, "m", 0.7f, 0, false, {"g3_anahtar_sari"}},
      {5, "m", 0.7f, 0, true, {"g3_anahtar_kirmizi",
       "g3_anahtar_sari", "g3_anahtar_yesil", "g3_cekic_kirmizi", "g3_cekic_sari", "g3_cekic_yesil",
       "g3_tornavida_kirmizi", "g3_tornavida_sari", "g3_tornavida_yesil"}},
      {1, "m", 0.7f, 0, true, {"g3_anahtar_kirmizi",
       "g3_anahtar_sari", "g3_anahtar_yesil", "g3_cekic_kirmizi", "g3_cekic_sari", "g3_cekic_yesil",
       "g3_tornavida_kirmizi", "g3_tornavida_sari", "g3_tornavida_yesil"}},
      {4, "s", 0.3f, 0, false, {"g3_tornavida_yesil"}},
      {9, "s", 0.3f, 0, true, {"g3_anahtar_kirmizi",
       "g3_anahtar_sari", "g3_anahtar_yesil", "g3_cekic_kirmizi", "g3_cekic_sari", "g3_cekic_yesil",
       "g3_tornavida_kirmizi", "g3_tornavida_sari", "g3_tornavida_yesil"}},
      {3, "s", 0.3f, 0, true, {"g3_anahtar_kirmizi",
       "g3_anahtar_sari", "g3_anahtar_yesil", "g3_cekic_kirmizi", "g3_cekic_sari", "g3_cekic_yesil",
       "g3_tornavida_kirmizi", "g3_tornavida_sari", "g3_tornavida_yesil"}}},
     {"12:RND"}, true},
    {20, 4, 18, {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"},
     {"g", "m", "s"}, {"Holders/a_cuval_scale", "Holders/a_cuval_scale", "Holders/a_cuval_scale"}, {1, 0.7f, 0.5f},
     {{2, "g", 1, 0, false, {"g2_kelebek_kirmizi"}},
      {9, "g", 1, 0, true, {"g2_bocek_kirmizi",
       "g2_bocek_sari", "g2_bocek_yesil", "g2_kelebek_kirmizi", "g2_kelebek_sari", "g2_kelebek_yesil",
       "g2_salyangoz_kirmizi", "g2_salyangoz_sari", "g2_salyangoz_yesil"}},
      {4, "g", 1, 0, true, {"g2_bocek_kirmizi",
       "g2_bocek_sari", "g2_bocek_yesil", "g2_kelebek_kirmizi", "g2_kelebek_sari", "g2_kelebek_yesil",
       "g2_salyangoz_kirmizi", "g2_salyangoz_sari", "g2_salyangoz_yesil"}},
      {5, "m", 0.7f, 0, false, {"g2_salyangoz_sari"}},
      {7, "m", 0.7f, 0, true, {"g2_bocek_kirmizi",
       "g2_bocek_sari", "g2_bocek_yesil", "g2_kelebek_kirmizi", "g2_kelebek_sari", "g2_kelebek_yesil",
       "g2_salyangoz_kirmizi", "g2_salyangoz_sari", "g2_salyangoz_yesil"}},
      {8, "m", 0.7f, 0, true, {"g2_bocek_kirmizi",
       "g2_bocek_sari", "g2_bocek_yesil", "g2_kelebek_kirmizi", "g2_kelebek_sari", "g2_kelebek_yesil",
       "g2_salyangoz_kirmizi", "g2_salyangoz_sari", "g2_salyangoz_yesil"}},
      {6, "s", 0.3f, 0, false, {"g2_bocek_yesil"}},
      {1, "s", 0.3f, 0, true, {"g2_bocek_kirmizi",
       "g2_bocek_sari", "g2_bocek_yesil", "g2_kelebek_kirmizi", "g2_kelebek_sari", "g2_kelebek_yesil",
       "g2_salyangoz_kirmizi", "g2_salyangoz_sari", "g2_salyangoz_yesil"}},
      {3, "s", 0.3f, 0, true, {"g2_bocek_kirmizi",
       "g2_bocek_sari", "g2_bocek_yesil", "g2_kelebek_kirmizi", "g2_kelebek_sari", "g2_kelebek_yesil",
       "g2_salyangoz_kirmizi", "g2_salyangoz_sari", "g2_salyangoz_yesil"}}},
     {"18:RND", "--7", "--0", "--9"}, true},
    {500, 1, 14, {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"},
     {"g", "m", "s"}, {"Holders/a_klube_scale", "Holders/a_klube_scale", "Holders/a_klube_scale"}, {1, 0.7f, 0.5f},
     {{5, "g", 1, 0, false, {"g4_fincan_sari"}},
      {9, "g", 1, 0, true, {"g4_corap_sari", "g4_fincan_sari"}},
      {6, "g", 1, 0, true, {"g4_corap_sari", "g4_fincan_sari"}},
      {7, "m", 0.7f, 0, false, {"g4_corap_sari"}},
      {2, "m", 0.7f, 0, true, {"g4_corap_sari", "g4_fincan_sari"}},
      {4, "m", 0.7f, 0, true, {"g4_corap_sari", "g4_fincan_sari"}},
      {8, "s", 0.3f, 0, false, {"g4_corap_sari"}},
      {3, "s", 0.3f, 0, true, {"g4_corap_sari", "g4_fincan_sari"}},
      {1, "s", 0.3f, 0, true, {"g4_corap_sari", "g4_fincan_sari"}}},
     {"14:RND"}, true},};
// clang-format on

// Small items get a 5 x 5 touch area; big and medium ones keep the collider
// fitted to their picture.
void expectTouchAreas(eng::Object& layout, int count) {
  // Items are found by name, Item1 up to Item`count`, so `count` has to match the layout passed
  // in: 8 for the eight layout, 9 for the nine layout. With a larger count, the first missing name
  // ends the check at the ASSERT.
  for (int j = 1; j <= count; ++j) {
    SCOPED_TRACE("Item" + std::to_string(j));
    eng::Object* o = layout.findChild("Item" + std::to_string(j));
    // An ASSERT returns from this helper only, not from the test that called it. The first missing
    // item or collider therefore leaves the later items unchecked, while the caller carries on
    // with the failure recorded.
    ASSERT_NE(o, nullptr);
    auto* box = o->getComponent<eng::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    // The size key on the item decides which rule applies, not the object's scale. Both rules
    // compare the collider's own size, before any scale: an "s" item must have 5 x 5 whether it is
    // shown at 0.5 or at 0.3.
    if (o->getComponent<game::Item>()->Properity == "s") {
      EXPECT_EQ(box->size, eng::Vec2(5, 5)) << "small items get the larger touch area";
    } else {
      const auto& sprite = o->getComponent<eng::SpriteRenderer>()->sprite;
      // The expected size is worked out from the sprite the item shows now, so it follows whatever
      // picture was drawn. An item with no sprite, or an empty one, is expected to have a 1 x 1
      // collider.
      const eng::Vec2 fitted = sprite && !sprite->empty() ? sprite->worldSize() : eng::Vec2(1, 1);
      EXPECT_EQ(box->size, fitted) << "big and medium items keep the collider fitted to the picture";
    }
  }
}

TEST(SizeLevelTable, EachOrderShowsItsStatedLevel) {
  // The callback at the end adds the touch areas to what each case states. Groups g1 to g4 are the
  // same list `checkSizeLevel` loads, and 2 is the game number that `sizeLevels` also gives.
  for (const LevelCase& c : kSizeCases)
    expectLevelCase(2, c, "ShapeObjects/objects", {"g1", "g2", "g3", "g4"}, "ShapeObjects/", false,
                    [](World& w, const LevelCase& c) {
                      // The layout is taken from the number of positions the case lists, not from
                      // whether its order is odd or even. Order 19 shows why: it is odd, but it is
                      // built from row 12 and lists nine positions, so a test on the order would
                      // look in the eight layout.
                      const bool nine = c.spots.size() == 9;
                      expectTouchAreas(nine ? w.nineObjects() : w.eightObjects(), nine ? 9 : 8);
                    });
}

// How a row fixes A, the pick at position 0. `Last` means the group's last catalogue record, which
// is checked by name. For `Anchor`, used by orders 13 to 18, only the group and the existence of
// the record are checked, so any record of the group passes as A.
enum class First { Last, Anchor };
// How B must differ from A in colour and shape. `None` means the row has no second pick, and the
// check then lets B stand for A.
enum class B { None, OtherColourSameShape, SameColourOtherShape, OtherColourOtherShape };
// How C relates to A and B taken together. T1 wants a colour and a shape that A or B already has,
// T2 a new colour with a known shape, T3 a known colour with a new shape, and T4 both new. T1
// doesn't ask C to differ from B: the case for order 4 has g1_elma_sari as both.
enum class C { None, T1, T2, T3, T4 };
// How the positions are cut into sections, each opening with its pick and filled up with fillers.
// `One` shows A everywhere, `Two` starts sections at positions 0 and 4, and `Three` starts them at
// 0, 3 and 6 in both layouts. In the eight layout the last section of `Three` therefore has only
// two places.
enum class Plan { One, Two, Three };
// Which records may fill the places between the picks. F1 mixes the colours of A and B in A's
// shape, and F2 mixes all three colours in the section pick's shape. F3 keeps the section pick's
// colour with the shape of A or B, and F4 keeps A's colour with any of the three shapes. F5 allows
// each of the picks' colours with each of their shapes.
enum class F { None, F1, F2, F3, F4, F5 };
// Which lines the level must log, and in what order. The two `Count` forms open with the line "16"
// and go on with pick names. `Fillers` has one line for each filler, and `IndexesFillers` puts the
// catalogue indexes of A, B and C before those.
enum class Log { CountA, A, CountAB, Fillers, IndexesFillers };

// One row of the table. Its fields depend on each other: a row without B uses plan `One` and no
// filler, a row with B alone uses `Two`, and a row with C uses `Three`. Changing one field without
// the others makes the check read a pick from the wrong position.
struct Level {
  First a;
  B b;
  // Any value but `None` makes the check read C from position 6, which starts a section only under
  // plan `Three`.
  C c;
  Plan plan;
  // `None` goes with plan `One` only. Under another plan the places between the picks would have
  // no rule to meet, and the check reports a failure for each of them.
  F filler;
  Log log;
};

// The size game's level table, orders 1 to 18 (odd: eight layout).
const Level kLevels[] = {
    {First::Last, B::None, C::None, Plan::One, F::None, Log::CountA},
    {First::Last, B::None, C::None, Plan::One, F::None, Log::A},
    {First::Last, B::OtherColourSameShape, C::None, Plan::Two, F::F1, Log::CountAB},
    {First::Last, B::OtherColourSameShape, C::T1, Plan::Three, F::F2, Log::Fillers},
    {First::Last, B::SameColourOtherShape, C::None, Plan::Two, F::F3, Log::CountAB},
    {First::Last, B::SameColourOtherShape, C::T1, Plan::Three, F::F4, Log::Fillers},
    {First::Last, B::OtherColourSameShape, C::T2, Plan::Three, F::F2, Log::Fillers},
    {First::Last, B::OtherColourSameShape, C::T2, Plan::Three, F::F2, Log::Fillers},
    {First::Last, B::SameColourOtherShape, C::T3, Plan::Three, F::F4, Log::Fillers},
    {First::Last, B::SameColourOtherShape, C::T3, Plan::Three, F::F4, Log::Fillers},
    {First::Last, B::OtherColourOtherShape, C::T4, Plan::Three, F::F5, Log::Fillers},
    {First::Last, B::OtherColourOtherShape, C::T4, Plan::Three, F::F5, Log::Fillers},
    {First::Anchor, B::SameColourOtherShape, C::None, Plan::Two, F::F3, Log::CountAB},
    {First::Anchor, B::SameColourOtherShape, C::T1, Plan::Three, F::F4, Log::Fillers},
    {First::Anchor, B::OtherColourOtherShape, C::T3, Plan::Three, F::F5, Log::IndexesFillers},
    {First::Anchor, B::OtherColourOtherShape, C::T3, Plan::Three, F::F5, Log::IndexesFillers},
    {First::Anchor, B::OtherColourOtherShape, C::T4, Plan::Three, F::F5, Log::IndexesFillers},
    {First::Anchor, B::OtherColourOtherShape, C::T4, Plan::Three, F::F5, Log::IndexesFillers},
};

// By catalogue group: its last record (A of orders 1 to 12), the holder
// picture and the backgrounds the level may show.
struct GroupFacts {
  const char* group;
  const char* lastRecord;
  // One picture shared by all holders of the level. Big, medium and small holders differ in scale
  // only.
  const char* holderPicture;
  // The backgrounds allowed for the group. One build shows one of them, so the check asks for
  // membership: a g1 level passes with either of its two, a g3 level only with
  // "Backgrounds/a_hangar".
  std::set<std::string> backgrounds;
};
// The table needs an entry for each group that `checkSizeLevel` loads into its catalogue. A level
// built from a group without one stops at the null check after `factsOf`.
const GroupFacts kGroups[] = {
    {"g1", "g1_elma_kirmizi", "Holders/a_cuval_scale", {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"}},
    {"g2", "g2_kus_kirmizi", "Holders/a_cuval_scale", {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"}},
    {"g3", "g3_cekic_kirmizi", "Holders/a_alet_scale", {"Backgrounds/a_hangar"}},
    {"g4", "g4_top_kirmizi", "Holders/a_klube_scale", {"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"}},
};
// Searches the table by group name and returns a pointer into it. The table is static, so the
// pointer stays valid for the whole run. An unknown name gives null, which the caller has to test
// before use.
const GroupFacts* factsOf(const std::string& group) {
  for (const auto& g : kGroups)
    if (group == g.group) return &g;
  return nullptr;
}

// Size key and scale by position, and the holders' scales.
const char* const kKeys8[] = {"g", "g", "g", "g", "s", "s", "s", "s"};
// Runs in step with `kKeys8`. The index is the position in the layout's order, not the item
// number: in the case for order 1, position 4 holds Item4 with key "s" and scale 0.5, while
// position 3 holds Item2 with "g" and 1.
const float kScales8[] = {1, 1, 1, 1, 0.5f, 0.5f, 0.5f, 0.5f};
// Three bands of three, so in the nine layout a new size starts exactly where plan `Three` starts
// a new section. In the eight layout the sizes change at position 4 instead, and position 3 shows
// B while it is still big.
const char* const kKeys9[] = {"g", "g", "g", "m", "m", "m", "s", "s", "s"};
// Small items are 0.3 here but 0.5 in the eight layout, so the scale can't be told from the key
// "s" alone.
const float kScales9[] = {1, 1, 1, 0.7f, 0.7f, 0.7f, 0.3f, 0.3f, 0.3f};
const float kHolderScales8[] = {1, 0.5f};
// Indexed by holder, from big to small. The small holder stays at 0.5 although the small items of
// this layout are 0.3, so the item scales can't be reused for the holders.
const float kHolderScales9[] = {1, 0.7f, 0.5f};

// What one built size level of table order `order` (1..18) promises
// whatever its draws give: one group with its scenery, the stated first
// pick, B and C that pass the row's partner tests at the starts of their
// sections, fillers that pass the row's filler test, the band's key, scale
// and touch area, the holders, and the row's log lines.
void checkSizeLevel(World& w, int order, const std::vector<std::string>& log) {
  // Order 1 reads entry 0 and order 18 reads entry 17, so `order` must lie in 1 to 18. A late
  // order has to come in as the row it was built from: 12 for an order 19 that drew row 12.
  const Level& L = kLevels[order - 1];
  // Even rows use the nine layout and odd rows the eight layout. The lambda in `sizeLevels` states
  // the same rule and has to change together with this one.
  const bool nine = order % 2 == 0;
  Catalogue cat("ShapeObjects/objects", {"g1", "g2", "g3", "g4"});
  const std::vector<Placed> items = placedItems(w, nine, cat);
  // The count is asserted first because the checks below read positions 0, 3, 4 and 6 directly. A
  // short list has to stop here rather than be read past its end.
  ASSERT_EQ(items.size(), nine ? 9u : 8u);
  // A null record means the shown item could not be matched to the catalogue. All the later checks
  // dereference the records, so a single null ends the check.
  for (const auto& p : items) ASSERT_NE(p.record, nullptr);

  // The first item names the group, and the loop below holds the others to it. Order 1 is the only
  // row whose group is fixed in advance; for the other rows any group that has an entry in
  // `kGroups` will do.
  const std::string group = items[0].record->group;
  if (order == 1) {
    EXPECT_EQ(group, "g4");
  }
  for (const auto& p : items) EXPECT_EQ(p.record->group, group);
  const GroupFacts* facts = factsOf(group);
  ASSERT_NE(facts, nullptr) << group;
  EXPECT_TRUE(facts->backgrounds.count(w.background())) << w.background();

  const ObjectItem& a = *items[0].record;
  // Rows with `Anchor` skip this check, so nothing here ties their A to a particular record. It
  // still serves as the reference for B, C and the fillers.
  if (L.a == First::Last) {
    EXPECT_EQ(a.name, facts->lastRecord) << "A is the group's last record";
  }
  // B and C start out as A so that the code below needs no special case for rows without them. The
  // sets of colours and shapes then simply hold fewer entries: in order 3, which has no C,
  // `colourABC` is the same as `colourAB`.
  const ObjectItem* b = &a;
  const ObjectItem* c = &a;
  if (L.b != B::None) {
    // B opens the second section, so its position depends on the plan. In the cases, order 3 has
    // plan `Two` and g2_kus_sari at position 4 (Item5), while order 4 has plan `Three` and
    // g1_elma_sari at position 3 (Item1).
    b = items[L.plan == Plan::Two ? 4 : 3].record;
    switch (L.b) {
      case B::OtherColourSameShape: EXPECT_TRUE(b->color != a.color && b->shape == a.shape) << b->name; break;
      case B::SameColourOtherShape: EXPECT_TRUE(b->color == a.color && b->shape != a.shape) << b->name; break;
      case B::OtherColourOtherShape: EXPECT_TRUE(b->color != a.color && b->shape != a.shape) << b->name; break;
      // Not reached, because the enclosing test already leaves out `None`. It is listed so that
      // the switch names each value of the enum.
      case B::None: break;
    }
  }
  if (L.c != C::None) {
    // Position 6 opens the third section in both layouts. In the case for order 7 it is Item3,
    // showing g1_elma_yesil.
    c = items[6].record;
    // `pc` is true when C shares its colour with A or B, and `ps` says the same of its shape. In
    // the case for order 15, A is g1_yaprak_mavi, B is g1_mantar_sari and C is g1_cicek_sari: the
    // colour comes from B and the shape is new, so `pc` is true, `ps` is false and T3 holds.
    const bool pc = c->color == a.color || c->color == b->color;
    const bool ps = c->shape == a.shape || c->shape == b->shape;
    switch (L.c) {
      case C::T1: EXPECT_TRUE(pc && ps) << c->name; break;
      case C::T2: EXPECT_TRUE(!pc && ps) << c->name; break;
      case C::T3: EXPECT_TRUE(pc && !ps) << c->name; break;
      case C::T4: EXPECT_TRUE(!pc && !ps) << c->name; break;
      case C::None: break;
    }
  }

  // Sets drop repeated values, so their sizes show how many pictures a filler can be drawn from.
  // In order 15, C repeats B's colour, which gives two colours and three shapes, hence the six
  // pictures in its case. In order 17 all three picks differ in both, which gives nine.
  const std::set<std::string> colourAB = {a.color, b->color}, colourABC = {a.color, b->color, c->color};
  const std::set<std::string> shapeAB = {a.shape, b->shape}, shapeABC = {a.shape, b->shape, c->shape};
  // Collected in position order while the loop runs. The log comparison at the end is ordered, so
  // the fillers have to be logged in that same order.
  std::vector<std::string> fillerLines;
  for (size_t k = 0; k < items.size(); ++k) {
    SCOPED_TRACE("position " + std::to_string(k) + " Item" + std::to_string(items[k].number));
    // The scale is the same on all three axes and is compared exactly, with no tolerance. Only the
    // turn is allowed a small difference.
    const float s = nine ? kScales9[k] : kScales8[k];
    EXPECT_EQ(items[k].item->Properity, nine ? kKeys9[k] : kKeys8[k]);
    EXPECT_EQ(items[k].object->localScale(), eng::Vec3(s, s, s));
    EXPECT_NEAR(angleDiff(items[k].object->localEulerAngles().z, 0), 0, 1e-3);

    const ObjectItem& shown = *items[k].record;
    const ObjectItem* pick = &a;
    bool isPick = false;
    switch (L.plan) {
      // Each position counts as a pick here, so the loop always moves on before the filler switch
      // and `fillerLines` stays empty.
      case Plan::One: isPick = true; break;
      case Plan::Two:
        // The first four positions belong to A and the last four to B. The rows with this plan are
        // 3, 5 and 13, all in the eight layout, so the sections fall together with the big and
        // small halves.
        pick = k < 4 ? &a : b;
        isPick = k == 0 || k == 4;
        break;
      case Plan::Three:
        // Positions 0 to 2 belong to A, 3 to 5 to B, and the rest to C. The last section has three
        // places in the nine layout and two in the eight layout.
        pick = k < 3 ? &a : k < 6 ? b : c;
        isPick = k == 0 || k == 3 || k == 6;
        break;
    }
    // In plans `Two` and `Three` B and C were read from these same positions, so the name
    // comparison matters mostly for plan `One`, where all the positions must show A. Skipping the
    // rest of the loop also keeps picks out of the filler lines.
    if (isPick) {
      EXPECT_EQ(shown.name, pick->name);
      continue;
    }
    switch (L.filler) {
      // A's shape is enough here, because the rows that use F1 have a B of the same shape.
      case F::F1: EXPECT_TRUE(colourAB.count(shown.color) && shown.shape == a.shape) << shown.name; break;
      // `pick` is the one of this position's section. In the rows that use F2, B has A's shape and
      // C a shape already used, so the sections differ only in the colour of their pick.
      case F::F2: EXPECT_TRUE(colourABC.count(shown.color) && shown.shape == pick->shape) << shown.name; break;
      case F::F3: EXPECT_TRUE(shown.color == pick->color && shapeAB.count(shown.shape)) << shown.name; break;
      // A's colour covers all three picks. In the rows with F4, B has A's colour, and C passes T1
      // or T3, both of which ask for a colour already present.
      case F::F4: EXPECT_TRUE(shown.color == a.color && shapeABC.count(shown.shape)) << shown.name; break;
      // Colour and shape are tested apart, so a filler may pair the colour of one pick with the
      // shape of another. In the case for order 11 the picks are g1_elma_kirmizi, g1_yaprak_sari
      // and g1_mantar_yesil, yet g1_elma_sari is allowed too.
      case F::F5: EXPECT_TRUE(colourABC.count(shown.color) && shapeABC.count(shown.shape)) << shown.name; break;
      // Reached only if a row pairs `F::None` with a plan that leaves places between its picks, so
      // it reports a mistake in `kLevels`.
      case F::None: ADD_FAILURE() << "no fillers in a one-picture level"; break;
    }
    // Lines are gathered for every row that has fillers, but only the two log kinds with `Fillers`
    // in their name compare them. Rows 3, 5 and 13 log the picks alone.
    fillerLines.push_back(shown.name + "--" + shown.colorWeight);
  }
  expectTouchAreas(nine ? w.nineObjects() : w.eightObjects(), nine ? 9 : 8);

  // One key for each holder, from big to small. The index has to agree with the order of the
  // holder set's children and with the holder scale tables, since the loop below uses it for all
  // of them.
  const std::vector<std::string> keys =
      nine ? std::vector<std::string>{"g", "m", "s"} : std::vector<std::string>{"g", "s"};
  expectHandOver(w, nine, keys, "ShapeObjects/");
  eng::Object& set = nine ? w.nineHolders() : w.eightHolders();
  for (size_t i = 0; i < keys.size(); ++i) {
    eng::Object& h = *set.child(i);
    EXPECT_EQ(h.getComponent<eng::SpriteRenderer>()->spritePath(), facts->holderPicture);
    const float s = nine ? kHolderScales9[i] : kHolderScales8[i];
    EXPECT_EQ(h.localScale(), eng::Vec3(s, s, s));
  }

  std::vector<std::string> expected;
  // Builds the whole expected log, to be compared line by line. Fillers are random, so their lines
  // come from what the level was seen to show, not from fixed names.
  switch (L.log) {
    case Log::CountA: expected = {"16", a.name}; break;
    case Log::A: expected = {a.name}; break;
    case Log::CountAB: expected = {"16", a.name, b->name}; break;
    case Log::Fillers: expected = fillerLines; break;
    case Log::IndexesFillers:
      // The indexes of A, B and C come first, in that order, and the fillers follow. In its case
      // order 15 starts with "--2", "--4" and "--8". Indexes count from 0, as the "--0" lines of
      // orders 16 to 18 show.
      expected = {"--" + std::to_string(cat.indexOf(a)), "--" + std::to_string(cat.indexOf(*b)),
                  "--" + std::to_string(cat.indexOf(*c))};
      expected.insert(expected.end(), fillerLines.begin(), fillerLines.end());
      break;
  }
  // The comparison covers the number of lines as well as their order, so an extra line fails too.
  // No ":RND" line is ever expected here, which means the log of a late order must be passed in
  // without it.
  EXPECT_EQ(log, expected);
}

TEST(SizeLevelsReplay, LateOrdersCoverTenToEighteen) {
  std::set<int> seen;
  // Odd seeds build order 19, the first one past the table, and even seeds build order 500, far
  // beyond it. Both feed the same set, so the test speaks for the two orders together, not for
  // each on its own.
  for (unsigned long long seed = 1; seed <= 80; ++seed) {
    World w(seed);
    w.build(2, seed % 2 ? 19 : 500);
    const auto log = w.levelLog();
    // Has to stop the test, because `log.front()` is read below and an empty log has no first
    // line.
    ASSERT_FALSE(log.empty());
    // Exactly one line may name the drawn row, so a build that logs its draw twice fails as well.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find(":RND") != l.npos; }), 1);
    // `std::stoi` stops at the first character that is not a digit, so "12:RND" gives 12. It
    // throws on a line that starts with a picture name, so the drawn row has to be the first line
    // of the log.
    seen.insert(std::stoi(log.front()));
  }
  std::set<int> all;
  for (int r = 10; r <= 18; ++r) all.insert(r);
  // Comparing whole sets checks two things at once: no row outside 10 to 18 was drawn, and each
  // row inside was drawn at least once over the 80 seeds.
  EXPECT_EQ(seen, all);
}

// Order 1 is always the last record of "g4" in the forest or the house.
TEST(SizeLevelsFirst, OrderOneIsTheLastRecordOfGroupFour) {
  std::set<std::string> backgrounds;
  // The items and the holder picture must be the same for each seed. Only the background may vary,
  // so it is collected here and judged after the loop.
  for (unsigned long long seed = 1; seed <= 30; ++seed) {
    World w(seed);
    w.build(2, 1);
    for (int j = 1; j <= 8; ++j)
      EXPECT_EQ(w.eightObjects().findChild("Item" + std::to_string(j))->getComponent<game::Item>()->imageName,
                "g4_top_kirmizi");
    EXPECT_EQ(w.eightHolders().child(0)->getComponent<eng::SpriteRenderer>()->spritePath(), "Holders/a_klube_scale");
    backgrounds.insert(w.background());
  }
  // Both backgrounds must turn up within the 30 seeds, and no other may. The outer parentheses are
  // needed: without them the macro would split its arguments at the comma inside the braces.
  EXPECT_EQ(backgrounds, (std::set<std::string>{"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"}));
}

}  // namespace

// The size game's row of the every-order table (odd orders: eight layout).
const levels_test::GameLevels& levels_test::sizeLevels() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. The last two numbers, 10 and 18, are the range of rows that the late-order test above
  // expects. The lambda gives the number of items by row, for example 8 for row 7 and 9 for row
  // 12, and has to agree with the layout rule in `checkSizeLevel`.
  static const GameLevels g{
      "size", 2, 18, 10, 18, checkSizeLevel, [](int row) -> size_t { return row % 2 == 0 ? 9 : 8; }};
  return g;
}
