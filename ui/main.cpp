// TPM: the title window and the calculator of total productive maintenance.

#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "command_line.h"

int main(int argc, char** argv) {
  if (const auto status = tpm::ui::AnswerInformationRequest(argc, argv)) return *status;
  tpm::ui::Application application(argc, argv);
  application.CreateForm(Form1);
  application.CreateFormAfterFirstFrame(Form2);  // hidden until "TPM" is pressed
  return application.Run();
}
