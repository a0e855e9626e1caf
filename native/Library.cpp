// What happens when the library is loaded and unloaded.
#include "KorvaneACM.h"
