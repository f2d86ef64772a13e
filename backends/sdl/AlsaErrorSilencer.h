#pragma once

namespace backends {

/// Quiets the ALSA library's own error lines. On a machine without a sound card, SDL's ALSA driver
/// makes libasound print a handful of "ALSA lib ..." lines before SDL reports its own error, which
/// the game prints as its one line; SDL loads libasound at run time, so this loads it too and gives
/// it a handler that drops the lines.
class AlsaErrorSilencer {
public:
    /// Installs the silent handler once, before SDL opens audio; does nothing where libasound is absent.
    static void Install();
};

}  // namespace backends
