#pragma once
// The user's options file (config/<own nick>.kvc): the one spelling of every
// section and key it holds, and reads and writes that go to the file each
// time. Options are never cached: whoever needs a value reads it when it is
// needed, so a change made by the options window (or by hand) holds for the
// next reader.
//
//   if (options::Read(options::Sounds) == QLatin1String("1")) ...
//   WriteIni(options::kIgnoreSection, nick, "1", GetIniFile());
#include <QLatin1String>
#include <QString>

namespace options {

struct Key {
    QLatin1String section;
    QLatin1String key;
};

// Sections.
inline constexpr QLatin1String kOptionsSection{"Options"};
inline constexpr QLatin1String kChatSection{"Chat"};
inline constexpr QLatin1String kAwaySection{"Away"};
inline constexpr QLatin1String kIgnoreSection{"Ignore"};  // one key per ignored nickname (without rank mark)
inline constexpr QLatin1String kChallengeSection{"Challenge"};
inline constexpr QLatin1String kMP3Section{"MP3"};

// The options window's five switches: "1" on, "0" off.
inline constexpr Key Sounds{kOptionsSection, QLatin1String("Sounds")};
inline constexpr Key Chatlog{kOptionsSection, QLatin1String("Chatlog")};
inline constexpr Key AdminChatlog{kOptionsSection, QLatin1String("AdminChatlog")};
inline constexpr Key Decline{kOptionsSection, QLatin1String("Decline")};
inline constexpr Key ShowJoinPart{kChatSection, QLatin1String("ShowJoinPart")};

// The lobby's chat font, written by the font button (the size as decimal text).
inline constexpr Key Font{kChatSection, QLatin1String("Font")};
inline constexpr Key FontSize{kChatSection, QLatin1String("FontSize")};

// Away mode: Status "1" away, "0" back; Reason the away text with every blank
// stored as "%20", empty while back.
inline constexpr Key AwayStatus{kAwaySection, QLatin1String("Status")};
inline constexpr Key AwayReason{kAwaySection, QLatin1String("Reason")};

// Written "0" at every login; nothing reads it.
inline constexpr Key ChallengeDecline{kChallengeSection, QLatin1String("Decline")};

// The music player's last saved playlist file.
inline constexpr Key MP3List{kMP3Section, QLatin1String("List")};

// A switch and the value the options window writes when it reads empty.
struct Default {
    Key key;
    QLatin1String value;
};

// In the order the options window fills them in. Nothing else writes them:
// until the window has been opened once for a nickname they read empty,
// which every reader takes as off.
inline constexpr Default kDefaults[] = {
    {ShowJoinPart, QLatin1String("1")},
    {Sounds, QLatin1String("1")},
    {Chatlog, QLatin1String("0")},
    {AdminChatlog, QLatin1String("0")},
    {Decline, QLatin1String("0")},
};

// The value of k in the current user's options file, read now ("" when the
// file, section or key is missing). May throw platform::RuntimeError when
// the config folder cannot be made.
QString Read(const Key &k);
// Writes k in the current user's options file; non-zero on success.
long Write(const Key &k, const QString &value);

}  // namespace options
