#include "cp932.h"
