#pragma once
// The maker's contact details from the product database, and a button to its web page.
#include "platform/qt/form.h"

#include <string>

class QLabel;
class QPushButton;

// The maker's web page that the web button opens.
constexpr const char* MakerWebAddress = "https://www.orvenne.example/";

// Seven lines: the name indented by one blank, the other fields by two, CR LF between.
std::string ContactText();

class frmContact : public Form {
    Q_OBJECT
  public:
    frmContact();

    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* btnWeb = nullptr;
    QPushButton* btnClose = nullptr;

    void btnWeb_Click();
    void btnClose_Click();

  protected:
    void formLoad() override;
};
