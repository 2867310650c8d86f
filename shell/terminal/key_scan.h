// What the keys typed during a run mean: a lone ESC or Ctrl-C cancels it; everything else
// is dropped, including the longer sequences a terminal starts with ESC (Alt+key, function
// and cursor keys in their 7-bit ESC [ and ESC O forms). Pure functions, no curses.
#pragma once

// The bytes a terminal sends for the ESC key (which also starts the sequences of other
// keys) and for Ctrl-C.
const int escapeKey = 27;
const int ctrlCKey = 3;

// How long a terminal may take between the bytes of one key: an ESC followed by nothing
// within this time is the ESC key itself.
const int escapeDelayMs = 25;

enum KeyScanState { scanGround, scanEscape, scanSequence };

struct KeyScan {
    int state;  // KeyScanState
};

// Takes the next byte or key code (curses codes above 255 are keys it has read whole).
// Returns 1 for a cancel: Ctrl-C, anywhere. An ESC only moves the state on, since only
// the silence after it tells a lone ESC from the start of a sequence.
int ScanKey(KeyScan *scan, int key);

// Nothing more came within escapeDelayMs: returns 1 when that leaves a lone ESC. A
// sequence cut short is given up, so the next byte starts afresh.
int ScanPause(KeyScan *scan);

// Whether the scan is inside an ESC sequence, so the caller should wait escapeDelayMs for
// its next byte before calling ScanPause.
int ScanPending(const KeyScan *scan);
