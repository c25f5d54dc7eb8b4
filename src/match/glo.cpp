#include "match/glo.h"

int Glo::difficulty_index = 0;
bool Glo::is_tutorial = false;
Costume_data Glo::costume_data;
