#include "progression/score_calc.h"
