#pragma once

#include "form.h"
#include "ui_Unit1.h"

// The title window: course, chapter and project; "TPM" opens the calculator
// and "Konec" ends the program.
class TForm1 : public tpm::ui::TForm {
 public:
  TForm1();

  void Button1Click(QObject* sender);  // "Konec"
  void Button2Click(QObject* sender);  // "TPM"

  Ui::TForm1 ui;
};

extern TForm1* Form1;
