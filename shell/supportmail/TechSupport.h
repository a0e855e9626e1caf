#pragma once
// The support window: shows the report it will send, takes the user's comment, and sends both with the end of
// the log to the maker's support address over SMTP.

#include <QString>
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStatusBar;
class QTimer;

namespace quorvel {

class SmtpDialogue;
enum class SmtpOutcome;

class TechSupport : public QWidget {
    Q_OBJECT
public:
    // The fields by the places they always had.
    enum Field { kFieldFrom = 0, kFieldServer = 1, kFieldTo = 2, kFieldPort = 3, kFieldComment = 5 };

    explicit TechSupport(QWidget* parent = nullptr);
    ~TechSupport() override;

    QLineEdit* AddressField(int field) const { return fields_[static_cast<std::size_t>(field)]; }
    QPlainTextEdit* CommentField() const { return comment_; }
    QString ReportText() const { return report_; }
    // The text of the last message sent (comment, report and log end), as the user saw it.
    QString SentBody() const { return sentBody_; }
    bool Busy() const { return busy_; }
    SmtpDialogue& Dialogue() const { return *dialogue_; }

    void SetBusy(bool busy);

public slots:
    void Copy();
    void Send();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* NewLabel(const char* name, int textId);
    void OnFinished(SmtpOutcome outcome, const QString& detail);
    void Refuse(int labelTextId);
    void AnimateLogo();

    std::array<QLineEdit*, 4> fields_{};
    QPlainTextEdit* comment_ = nullptr;
    QListWidget* list_ = nullptr;
    // The suite's own buttons (plain push buttons when the controls library is missing).
    QWidget* copy_ = nullptr;
    QWidget* send_ = nullptr;
    QWidget* cancel_ = nullptr;
    QStatusBar* status_ = nullptr;
    QLabel* logo_ = nullptr;
    QTimer* logoTimer_ = nullptr;
    SmtpDialogue* dialogue_ = nullptr;
    QString report_;
    QString sentBody_;
    int logoStars_ = 0;
    bool busy_ = false;
    bool flat_ = false;
};

}  // namespace quorvel
