// TPM: the title window and the calculator of total productive maintenance.

#include "Unit1.h"
#include "Unit2.h"
#include "application.h"

int main(int argc, char** argv) {
  tpm::ui::Application application(argc, argv);
  application.CreateForm(Form1);
  application.CreateForm(Form2);
  return application.Run();
}
