#pragma once
// The fixed places of the program's image list that callers address by number rather than by key.

namespace quorvel {

inline constexpr int kImageStop = 1;
inline constexpr int kImagePlay = 2;
inline constexpr int kImagePause = 3;
inline constexpr int kImageLampLongName = 12;  // the file-name lamp when a name is too long for old players
inline constexpr int kImageLampNameOk = 13;
inline constexpr int kImageProgram = 16;  // the program's icon; 16 and 17 alternate in the tray while ripping
inline constexpr int kImageRipping = 17;
inline constexpr int kImageCompressFirst = 20;   // 20 to 23 in turn while compressing
inline constexpr int kImageNormalizeFirst = 24;  // 24 and 25 alternate while normalising

// The size the LCD character images are drawn at, in pixels; each character sits at the right of its image.
inline constexpr int kLcdImageSize = 16;

}  // namespace quorvel
