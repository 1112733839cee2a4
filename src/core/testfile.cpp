#include "testfile.h"
