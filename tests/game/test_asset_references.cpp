// Filled in shortly.
#include <gtest/gtest.h>
