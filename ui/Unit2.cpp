/*
 * Connects the calculator window's widgets to the calculation core. Construction looks the widgets
 * up by the names in the core's descriptions and then binds their signals. After that, each edit
 * is reported to the core with its field, and the compute handler turns the core's outcome into
 * label texts or a message. The core is handed the window itself and reaches the widgets through
 * the overrides at the end.
 */
#include "Unit2.h"

#include <variant>

#include "Unit1.h"
#include "calc/decimal_separator.h"
#include "calc/indicator_computation.h"
#include "handler_boundary.h"
#include "message_dialog.h"

TForm2* Form2 = nullptr;

namespace {

using tpm::Indicator;
using tpm::InputField;

// Gathers the call operators of several lambdas into one overload set, so std::visit picks the
// lambda by the type the variant holds. An alternative that no lambda accepts fails to compile.
template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};

}  // namespace

TForm2::TForm2() {
  ui.setupUi(Client());
  // Needs the widgets setupUi has made, and comes before the signals are bound because FieldText
  // follows the pointers it stores.
  BindToLayout();
  AdoptDesign(LabelWidths::WithinDesign);

  using tpm::ui::Bind;
  // textChanged also fires when code changes the text, not only when the user types.
  Bind(ui.Edit1, &QLineEdit::textChanged, this, &TForm2::Edit1Change);
  Bind(ui.Edit2, &QLineEdit::textChanged, this, &TForm2::Edit2Change);
  Bind(ui.Edit3, &QLineEdit::textChanged, this, &TForm2::Edit3Change);
  Bind(ui.Edit4, &QLineEdit::textChanged, this, &TForm2::Edit4Change);
  Bind(ui.Edit5, &QLineEdit::textChanged, this, &TForm2::Edit5Change);
  Bind(ui.Edit6, &QLineEdit::textChanged, this, &TForm2::Edit6Change);
  Bind(ui.Edit7, &QLineEdit::textChanged, this, &TForm2::Edit7Change);
  Bind(ui.Edit8, &QLineEdit::textChanged, this, &TForm2::Edit8Change);
  Bind(ui.Edit9, &QLineEdit::textChanged, this, &TForm2::Edit9Change);
  Bind(ui.Edit10, &QLineEdit::textChanged, this, &TForm2::Edit10Change);
  Bind(ui.Edit11, &QLineEdit::textChanged, this, &TForm2::Edit11Change);
  Bind(ui.Edit12, &QLineEdit::textChanged, this, &TForm2::Edit12Change);
  Bind(ui.Button3, &QPushButton::clicked, this, &TForm2::Button1Click);
  Bind(ui.Button4, &QPushButton::clicked, this, &TForm2::Button2Click);
  Bind(ui.Button5, &QPushButton::clicked, this, &TForm2::Button5Click);
}

// Each input and indicator names its widgets in the core's descriptions. The
// result rows, under their heading, are gathered into one group.
void TForm2::BindToLayout() {
  for (InputField field : tpm::AllOf<InputField>()) {
    const tpm::InputDescription& input = tpm::kInputs[field];
    entryFields_[field] = Widget<QLineEdit>(input.entryField);
    tpm::ui::NameEntryField(entryFields_[field], Widget<QLabel>(input.captionLabel), Widget<QLabel>(input.symbolLabel));
  }
  // Made between the two loops because each result label below is handed this group.
  resultGroup_ = tpm::ui::MakeResultGroup(Client(), ui.Label19);
  for (Indicator indicator : tpm::AllOf<Indicator>()) {
    const tpm::IndicatorDescription& description = tpm::kIndicators[indicator];
    resultLabels_[indicator] = Widget<QLabel>(description.resultLabel);
    tpm::ui::MakeResultLabel(resultLabels_[indicator], Widget<QLabel>(description.captionLabel), resultGroup_);
  }
}

// Searches all descendants by object name and type, so a widget of another type under the right
// name also counts as lacking. qFatal ends the program, which is why callers use the result
// without a null check.
template <class Control>
Control* TForm2::Widget(std::string_view name) const {
  auto* control = Client()->findChild<Control*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  if (control == nullptr) qFatal("The calculator window's layout lacks the widget %s", std::string(name).c_str());
  return control;
}

void TForm2::InputChangedIn(InputField field) {
  tpm::InputChanged(tpm::TheCalculatorState(), *this, field);
}

// Each pairing here must agree with the entryField name in kInputs; otherwise an edit would report
// one field while FieldText reads another.
void TForm2::Edit1Change(QObject*) { InputChangedIn(InputField::Tpcs); }
void TForm2::Edit2Change(QObject*) { InputChangedIn(InputField::Torg); }
void TForm2::Edit3Change(QObject*) { InputChangedIn(InputField::Tosob); }
void TForm2::Edit4Change(QObject*) { InputChangedIn(InputField::Tpu); }
void TForm2::Edit5Change(QObject*) { InputChangedIn(InputField::Tup); }
void TForm2::Edit6Change(QObject*) { InputChangedIn(InputField::Tps); }
void TForm2::Edit7Change(QObject*) { InputChangedIn(InputField::Ttp); }
void TForm2::Edit8Change(QObject*) { InputChangedIn(InputField::Wjm); }
void TForm2::Edit9Change(QObject*) { InputChangedIn(InputField::Qh); }
void TForm2::Edit10Change(QObject*) { InputChangedIn(InputField::Zchyb); }
void TForm2::Edit11Change(QObject*) { InputChangedIn(InputField::Znab); }
void TForm2::Edit12Change(QObject*) { InputChangedIn(InputField::CV); }

void TForm2::Button1Click(QObject* /*sender*/) {
  Form2->setVisible(false);
  Form1->Show();
}

void TForm2::Button2Click(QObject* /*sender*/) { tpm::ClearInputs(*this); }

// A failure of the computation leaves this handler at once and reaches the
// error report; no label changes then. Shown results come into view and are
// read out to a screen reader's user.
void TForm2::Button5Click(QObject* /*sender*/) {
  // The separator is read at each press, so a changed locale applies from the next computation.
  const tpm::ComputationOutcome outcome = tpm::ComputeIndicators(tpm::TheCalculatorState(), tpm::DecimalSeparator);
  std::visit(Overloaded{
                 [this](const tpm::IndicatorTexts& texts) {
                   for (Indicator indicator : tpm::AllOf<Indicator>()) {
                     tpm::ui::ShowResult(resultLabels_[indicator], QString::fromStdString(texts[indicator]));
                   }
                   // Follows the loop so that the new texts, not the previous ones, are announced.
                   ScrollIntoView(tpm::ui::ResultRowsArea(resultGroup_));
                   tpm::ui::AnnounceResults(resultGroup_);
                 },
                 [](const tpm::Refusal&) {
                   // The result labels keep what they showed before.
                   tpm::ui::ShowMessage(QString::fromUtf8(tpm::RefusalMessage.data(),
                                                          static_cast<qsizetype>(tpm::RefusalMessage.size())));
                 },
             },
             outcome);
}

// The text is UTF-8, so its size counts bytes: "ž" gives 2.
std::string TForm2::FieldText(InputField field) const {
  return entryFields_[field]->text().toStdString();
}

// Clearing a field that held text emits textChanged, so it is reported like an edit; an already
// empty field emits nothing.
void TForm2::EmptyField(InputField field) { entryFields_[field]->clear(); }

// While hidden, the button takes neither clicks nor keyboard focus.
void TForm2::SetComputeButtonVisible(bool visible) { ui.Button5->setVisible(visible); }
