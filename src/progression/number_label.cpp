#include "progression/number_label.h"
