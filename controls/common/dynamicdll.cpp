// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/dynamicdll.h"
