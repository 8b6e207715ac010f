// Every control of the lists, trees and property tree in one window, saved as a picture
// for a person to look at.
#include "TempDir.h"
