// POSIX streams have no text mode: nothing to do.
#include "quorvreport/binary_output.h"

void UseBinaryMode(FILE *) {}
