// The run's key scanner: a small state machine over the bytes of ESC sequences.
#include "shell/terminal/key_scan.h"

int ScanKey(KeyScan *scan, int key) {
    if (key == ctrlCKey) {
        scan->state = scanGround;
        return 1;
    }
    if (key == escapeKey) {
        // ESC ESC is Alt+ESC or the prefix of an Alt+cursor key: one sequence either way,
        // a cancel only when silence follows.
        scan->state = scanEscape;
        return 0;
    }
    switch (scan->state) {
        case scanEscape:
            // ESC [ and ESC O open a sequence with parameters; any other key after ESC is
            // Alt with that key, complete in two bytes.
            scan->state = key == '[' || key == 'O' ? scanSequence : scanGround;
            break;
        case scanSequence:
            // Parameter and intermediate bytes (0x20-0x3F) go on; a final byte (0x40-0x7E)
            // ends it, as does anything that cannot belong to it.
            if (key < 0x20 || key > 0x3F) scan->state = scanGround;
            break;
        default:
            break;
    }
    return 0;
}

int ScanPause(KeyScan *scan) {
    const int lone = scan->state == scanEscape;
    scan->state = scanGround;
    return lone;
}

int ScanPending(const KeyScan *scan) {
    return scan->state != scanGround;
}
