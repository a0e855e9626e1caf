// The WAV figures' own side as a whole process, as sox is on the other: "normalise PATH" brings the file's
// peak to 99 % of full scale in place, as the compression driver does with the default settings; "trim PATH"
// removes the digital silence at both ends. Exits 0 when the job was done, 1 when it failed, 2 on a bad call.
#include <QString>

#include <cstring>

#include "audio/normalise/Normalise.h"
#include "audio/wav/SilenceTrim.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "normalise") == 0) {
        // The "DSP" defaults: target, lower and upper bound all 99 %.
        const quorvel::NormalizeParameters parameters{99, 99, 99};
        return quorvel::NormalizeWav(path, path, parameters, 0) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "trim") == 0) {
        float start = 0, end = 0;
        return quorvel::RemoveWavSilences(path, quorvel::kTrimBoth, start, end) ? 0 : 1;
    }
    return 2;
}
