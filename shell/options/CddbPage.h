#pragma once
// The CDDB page: the user's address, the server and how it is reached, and the album database to use.

#include "shell/options/OptionsPage.h"

class QCheckBox;
class QLineEdit;

namespace quorvel {

class CddbPage : public OptionsPage {
    Q_OBJECT
public:
    CddbPage(frmOptions& form, QWidget* parent);
    void Load() override;
    void Apply() override;
    QLineEdit* EmailBox() const { return email_; }

private:
    void PlayerIniRule();
    void HttpRule();
    void ProxyRule();
    void EmailRule();

    QLineEdit* email_;
    QLineEdit* server_[2];
    QCheckBox* automatic_;
    QCheckBox* useHttp_;
    QLineEdit* httpPort_;
    QCheckBox* useProxy_;
    QLineEdit* proxy_[2];
    QCheckBox* usePlayerIni_;
    QLineEdit* playerIni_;
};

}  // namespace quorvel
