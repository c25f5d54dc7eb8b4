#include "match/glo.h"

Glo* Glo::ins = nullptr;
int Glo::difficulty_index = 0;
bool Glo::is_tutorial = false;
Costume_data Glo::costume_data;
