#include "screens/title/title.h"
