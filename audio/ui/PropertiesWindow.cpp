/*
 * Fills a small tool window with the properties of one file. The constructor builds four stacked
 * panels and, through AddRow, registers each value label in values_ under its panel and row key;
 * updates reach the labels through that map. An update enters with a file or a format object,
 * fills the panel that matches the object's type, brings it to the front and adds the modification
 * date. A file without a recognised object gets the general panel with its size. However an update
 * ends, the window is then pulled back from the screen's right edge.
 */
#include "audio/ui/PropertiesWindow.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLocale>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

#include "audio/files/AudioFile.h"
#include "audio/files/Mp3File.h"
#include "audio/files/OggVorbisFile.h"
#include "audio/files/WavFile.h"
#include "audio/mpeg/FrameHeader.h"
#include "foundation/TextUtils.h"
#include "foundation/Texts.h"
#include "foundation/ui/ApplyLanguage.h"

namespace quorvel {

namespace {

// Numbers handed to GetText. Those also stored on a widget under kTextTagProperty can be
// relabelled later by ApplyLanguage; kTextNone and kTextReserved are fetched when EmphasisText
// runs and carry no tag.
constexpr int kTextCaption = 1180;
constexpr int kTextSize = 1083;
constexpr int kTextLength = 1112;
constexpr int kTextBitrate = 1132;
constexpr int kTextFrequency = 1133;
constexpr int kTextChannel = 1139;
constexpr int kTextOriginal = 1178;
constexpr int kTextEmphasis = 1179;
constexpr int kTextInformation = 1280;
constexpr int kTextNone = 1306;
constexpr int kTextReserved = 1307;

// Zero gives an empty text, so a frequency of 0 shows no digits, while 44100 reads 44,100 in an
// English locale.
QString Grouped(std::int64_t value) { return value == 0 ? QString() : QLocale().toString(value); }

// "###,###,##0.##": up to two decimals, none when they are zero.
QString Kilobytes(std::int64_t bytes) {
    QString text = QLocale().toString(static_cast<double>(bytes) / 1024.0, 'f', 2);
    // The decimal mark comes from the same locale that formatted the number, so trimming also
    // works where it is a comma. Requiring the mark in the loop keeps zeros of the whole part from
    // being cut.
    const QChar point = QLocale().decimalPoint().at(0);
    while (text.contains(point) && text.endsWith(QLatin1Char('0'))) text.chop(1);
    // In an English locale 1536 bytes go from 1.50 to 1.5 in the loop; 2048 bytes go from 2.00 to
    // 2. there, and this step drops the mark left at the end.
    if (text.endsWith(point)) text.chop(1);
    return text;
}

// Any value other than 0, 1 and 2 gets the last text, so the row is never empty for an odd value.
QString EmphasisText(int emphasis) {
    switch (emphasis) {
        case 0:
            return GetText(kTextNone);
        case 1:
            return QStringLiteral("50/15 ms");
        case 2:
            return GetText(kTextReserved);
        default:
            return QStringLiteral("CCIT J.17");
    }
}

}  // namespace

// QWidget is the first base and is already constructed when this is passed to NotifyStyleForm; the
// order of the bases matters for that.
MP3Propiedades::MP3Propiedades() : NotifyStyleForm(this) {
    setObjectName(QStringLiteral("MP3Propiedades"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty(kTextTagProperty, kTextCaption);
    setWindowTitle(GetText(kTextCaption));
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);

    panels_ = new QStackedWidget(this);
    // The order here must match enum Panel, because the enum values are used as indexes into the
    // stack. The empty first title leaves the general panel without a heading row.
    const char* titles[] = {"", "MPEG (*.mp?)", "WAVE (*.wav)", "Ogg Vorbis (*.ogg)"};
    for (int i = 0; i < 4; ++i) {
        auto* frame = new QWidget(panels_);
        frame->setObjectName(QStringLiteral("PropFrame%1").arg(i));
        auto* form = new QFormLayout(frame);
        if (*titles[i]) form->addRow(new QLabel(QString::fromLatin1(titles[i]), frame));
        panels_->addWidget(frame);
    }
    // The caption can stay empty because a non-zero text number supplies the name. In the lists
    // below, 0 means that the key itself is the caption in every language.
    AddRow(kPanelGeneral, QStringLiteral("Size"), {}, kTextSize);
    for (const auto& [key, id] : std::vector<std::pair<QString, int>>{{"MPEG", 0},
                                                                      {"Layer", 0},
                                                                      {"Bitrate", kTextBitrate},
                                                                      {"Frequency", kTextFrequency},
                                                                      {"Channel", kTextChannel},
                                                                      {"Copyright", 0},
                                                                      {"Original", kTextOriginal},
                                                                      {"Emphasis", kTextEmphasis},
                                                                      {"CRC", 0},
                                                                      {"TAG 1.0x", 0},
                                                                      {"TAG 2.xx", 0},
                                                                      {"Length", kTextLength},
                                                                      {"Size", kTextSize}})
        AddRow(kPanelMpeg, key, key, id);
    for (const auto& [key, id] : std::vector<std::pair<QString, int>>{{"WAV", 0},
                                                                      {"Bits", 0},
                                                                      {"Frequency", kTextFrequency},
                                                                      {"Channel", kTextChannel},
                                                                      {"Quorvel!", 0},
                                                                      {"Information", kTextInformation},
                                                                      {"Length", kTextLength},
                                                                      {"Size", kTextSize}})
        AddRow(kPanelWav, key, key, id);
    for (const auto& [key, id] : std::vector<std::pair<QString, int>>{{"Bitrate", kTextBitrate},
                                                                      {"Frequency", kTextFrequency},
                                                                      {"Channel", kTextChannel},
                                                                      {"Length", kTextLength},
                                                                      {"Size", kTextSize}})
        AddRow(kPanelOgg, key, key, id);

    date_ = new QLabel(this);
    date_->setObjectName(QStringLiteral("lblDate"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panels_);
    layout->addWidget(date_);
    // The layout dictates the window's size, so the user cannot resize it and longer values can
    // widen it. That is why each update ends in KeepOnScreen.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    panels_->setCurrentIndex(kPanelGeneral);
    ApplyLanguage(this);
    // Needs date_ and the finished rows, so it comes after both.
    ClearValues();
}

// Adds a name and an empty value label to a panel. The key stays the same in every language, so
// SetValue and Value find the row whatever its caption says. The cast relies on the constructor
// having given each panel a QFormLayout.
void MP3Propiedades::AddRow(Panel panel, const QString& key, const QString& caption, int textId) {
    auto* frame = panels_->widget(panel);
    auto* name = new QLabel(textId ? GetText(textId) : caption, frame);
    if (textId) name->setProperty(kTextTagProperty, textId);
    auto* value = new QLabel(frame);
    value->setObjectName(QStringLiteral("Value%1_%2").arg(panel).arg(key));
    static_cast<QFormLayout*>(frame->layout())->addRow(name, value);
    // The panel is part of the key because rows such as Size and Length occur on several panels.
    values_[{panel, key}] = value;
}

// A key that was never added is ignored silently, so a misspelt row name shows up only as a cell
// that stays blank.
void MP3Propiedades::SetValue(Panel panel, const QString& row, const QString& text) {
    if (auto it = values_.find({panel, row}); it != values_.end()) it->second->setText(text);
}

// An unknown row and a row without a value both give an empty text.
QString MP3Propiedades::Value(Panel panel, const QString& row) const {
    const auto it = values_.find({panel, row});
    return it == values_.end() ? QString() : it->second->text();
}

// Empties the labels of all panels, not just the visible one, so no value of an earlier file
// reappears when another panel comes to the front.
void MP3Propiedades::ClearValues() {
    for (auto& [key, label] : values_) label->clear();
    date_->clear();
}

void MP3Propiedades::Unload() {
    NotifyStyleUnload();
    close();
}

// Moves the window left by as much as its frame passes the screen's right edge; the other edges
// are not checked. Without any screen it does nothing.
void MP3Propiedades::KeepOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // New texts change the size only when the layout runs, so it is run now; otherwise the frame
    // measured below could still have the old width.
    if (layout()) layout()->activate();
    const int right = screen->geometry().right();
    // With a screen ending at 1919 and a frame at x 1700 ending at 1969, the excess is 50 and the
    // window moves to x 1650.
    if (frameGeometry().right() > right) move(x() - (frameGeometry().right() - right), y());
}

// Puts the date on one line and the time on the next, both in the locale's long format. For a path
// that does not exist both parts are empty.
void MP3Propiedades::ShowDate(const QString& path) {
    const QDateTime modified = QFileInfo(path).lastModified();
    date_->setText(QLocale().toString(modified.date(), QLocale::LongFormat) + QLatin1Char('\n') +
                   QLocale().toString(modified.time(), QLocale::LongFormat));
}

// The two overloads differ only in pointer type, so a null argument must be typed; a bare nullptr
// would be ambiguous.
bool MP3Propiedades::UpdateWindowWithObject(const cFile* file) {
    // On screen as the new panel has made the window: its size follows the panel's values.
    const auto settle = qScopeGuard([this] { KeepOnScreen(); });
    if (!file) {
        ClearValues();
        panels_->setCurrentIndex(kPanelGeneral);
        return false;
    }
    // The overload for objects takes over and its result is passed on. Its own guard settles the
    // window first, and the guard here then finds it in place.
    if (file->CurrentObject()) return UpdateWindowWithObject(file->CurrentObject());
    ClearValues();
    SetValue(kPanelGeneral, QStringLiteral("Size"), Kilobytes(file->FileSize()));
    ShowDate(file->FullFileName());
    panels_->setCurrentIndex(kPanelGeneral);
    return true;
}

bool MP3Propiedades::UpdateWindowWithObject(const AudioFormatObject* object) {
    const auto settle = qScopeGuard([this] { KeepOnScreen(); });
    if (!object) {
        ClearValues();
        panels_->setCurrentIndex(kPanelGeneral);
        return false;
    }
    // Clearing before the type is known lets each branch set just its own rows.
    ClearValues();
    if (const auto* mp3 = dynamic_cast<const cFileMP3*>(object)) {
        SetValue(kPanelMpeg, QStringLiteral("MPEG"), QLocale().toString(mp3->MPEG()));
        SetValue(kPanelMpeg, QStringLiteral("Layer"), QString::number(mp3->Layer()));
        // The mode is appended to the grouped number, so 192 reads 192 VBR or 192 CBR.
        SetValue(kPanelMpeg, QStringLiteral("Bitrate"),
                 Grouped(mp3->Bitrate()) + (mp3->IsVBR() ? QStringLiteral(" VBR") : QStringLiteral(" CBR")));
        SetValue(kPanelMpeg, QStringLiteral("Frequency"), Grouped(mp3->Frequency()));
        SetValue(kPanelMpeg, QStringLiteral("Channel"), ChannelModeText(mp3->StereoMode()));
        SetValue(kPanelMpeg, QStringLiteral("Copyright"), BoolToYesNo(mp3->HaveCopyright()));
        SetValue(kPanelMpeg, QStringLiteral("Original"), BoolToYesNo(mp3->IsOriginal()));
        SetValue(kPanelMpeg, QStringLiteral("CRC"), BoolToYesNo(mp3->HaveCRC()));
        SetValue(kPanelMpeg, QStringLiteral("Emphasis"), EmphasisText(mp3->Emphasis()));
        const TAG* tag = mp3->Tag();
        // Yes needs a tag that exists, is not empty and is of one of the two versions; a missing
        // tag is tested first, before anything is asked of it.
        SetValue(kPanelMpeg, QStringLiteral("TAG 1.0x"),
                 BoolToYesNo(tag && !tag->IsEmpty() && (tag->HaveID3100TAG() || tag->HaveID3101TAG())));
        SetValue(kPanelMpeg, QStringLiteral("TAG 2.xx"), QStringLiteral("Not Supported"));
        SetValue(kPanelMpeg, QStringLiteral("Length"), mp3->LengthAsString());
        // Unlike Kilobytes this keeps both decimals: 2048 bytes read 2.00 here and 2 on the other
        // panels.
        SetValue(kPanelMpeg, QStringLiteral("Size"),
                 QLocale().toString(static_cast<double>(mp3->FileSize()) / 1024.0, 'f', 2));
        panels_->setCurrentIndex(kPanelMpeg);
    } else if (const auto* wav = dynamic_cast<const cFileWAV*>(object)) {
        const bool tagged = wav->HaveTAGs();
        SetValue(kPanelWav, QStringLiteral("WAV"), wav->FormatName());
        SetValue(kPanelWav, QStringLiteral("Bits"), QString::number(wav->BitsPerSample()));
        SetValue(kPanelWav, QStringLiteral("Frequency"), Grouped(wav->Frequency()));
        SetValue(kPanelWav, QStringLiteral("Channel"), QString::number(wav->Channels()));
        SetValue(kPanelWav, QStringLiteral("Quorvel!"), BoolToYesNo(tagged));
        // Without tags the row says unknown rather than no.
        SetValue(kPanelWav, QStringLiteral("Information"), tagged ? BoolToYesNo(true) : QStringLiteral("Unk."));
        // Rounds to the nearest whole second before formatting, so 59.6 seconds are shown as 60
        // and not cut to 59.
        SetValue(kPanelWav, QStringLiteral("Length"),
                 SecondsToText(static_cast<std::int64_t>(std::llround(wav->LengthAsSeconds()))));
        SetValue(kPanelWav, QStringLiteral("Size"), Kilobytes(wav->FileSize()));
        panels_->setCurrentIndex(kPanelWav);
    } else if (const auto* ogg = dynamic_cast<const cFileOggVorbis*>(object)) {
        SetValue(kPanelOgg, QStringLiteral("Size"), Kilobytes(ogg->FileSize()));
        SetValue(kPanelOgg, QStringLiteral("Bitrate"), Grouped(ogg->Bitrate()));
        SetValue(kPanelOgg, QStringLiteral("Frequency"), Grouped(ogg->Frequency()));
        SetValue(kPanelOgg, QStringLiteral("Channel"), QString::number(ogg->Channels()));
        SetValue(kPanelOgg, QStringLiteral("Length"),
                 SecondsToText(static_cast<std::int64_t>(std::llround(ogg->LengthAsSeconds()))));
        panels_->setCurrentIndex(kPanelOgg);
    } else {
        // An object of another type has no panel: the labels and the date are already empty, and
        // the panel in front stays as it was.
        return false;
    }
    // Reached by the three recognised types alone, after their panel has been filled.
    ShowDate(object->FileName());
    return true;
}

}  // namespace quorvel
