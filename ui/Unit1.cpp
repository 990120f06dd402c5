#include "Unit1.h"

#include "Unit2.h"
#include "handler_boundary.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() {
  ui.setupUi(Client());
  // The credit line takes the system's highlighted-text colour, which a
  // layout file cannot name.
  ui.Label2->setForegroundRole(QPalette::HighlightedText);
  AdoptDesign();
  tpm::ui::Bind(ui.Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  tpm::ui::Bind(ui.Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
}

void TForm1::Button1Click(QObject* /*sender*/) { Form1->close(); }

void TForm1::Button2Click(QObject* /*sender*/) {
  Form1->setVisible(false);
  Form2->Show();
}
