#include "itemlist.h"
