// The C runtime of Windows turns "\n" into CR LF on a text-mode stream; ours are binary.
#include <fcntl.h>
#include <io.h>

#include "quorvreport/binary_output.h"

void UseBinaryMode(FILE *stream) {
    _setmode(_fileno(stream), _O_BINARY);
}
