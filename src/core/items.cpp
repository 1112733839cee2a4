#include "items.h"
