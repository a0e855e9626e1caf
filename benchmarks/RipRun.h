#pragma once
// One run of the rip harness: the program, on a private display, ripping a disc of one track of `minutes`
// and compressing it to MP3.

namespace quorvel::bench {

struct RipRun {
    bool ok = false;     // ended in order with an MP3 file of about the length ripped
    double stallMs = 0;  // the longest the window's event loop went unserved during the rip and compression
    double peakMb = 0;   // the program's largest resident set
};

RipRun RunRipHarness(int minutes);

}  // namespace quorvel::bench
