#pragma once

#include "calc/calculator_state.h"
#include "calc/enum_array.h"
#include "form.h"
#include "ui_Unit2.h"

// The calculator window: twelve entry fields, eleven result labels, and the
// buttons "Zpět", "Smazat" and "Spočítat". It holds no data of its own: the
// state lives in the calculation core, which it reaches through
// CalculatorWindow.
class TForm2 : public tpm::ui::TForm, public tpm::CalculatorWindow {
 public:
  TForm2();

  void Edit1Change(QObject* sender);
  void Edit2Change(QObject* sender);
  void Edit3Change(QObject* sender);
  void Edit4Change(QObject* sender);
  void Edit5Change(QObject* sender);
  void Edit6Change(QObject* sender);
  void Edit7Change(QObject* sender);
  void Edit8Change(QObject* sender);
  void Edit9Change(QObject* sender);
  void Edit10Change(QObject* sender);
  void Edit11Change(QObject* sender);
  void Edit12Change(QObject* sender);
  void Button1Click(QObject* sender);  // "Zpět" (Button3)
  void Button2Click(QObject* sender);  // "Smazat" (Button4)
  void Button5Click(QObject* sender);  // "Spočítat"

  // What the calculator reaches of the window.
  std::string FieldText(tpm::InputField field) const override;
  void EmptyField(tpm::InputField field) override;
  void SetComputeButtonVisible(bool visible) override;

  QLineEdit* EntryField(tpm::InputField field) const { return entryFields_[field]; }
  QLabel* ResultLabel(tpm::Indicator indicator) const { return resultLabels_[indicator]; }

  Ui::TForm2 ui;

 private:
  void BindToLayout();
  template <class Control>
  Control* Widget(std::string_view name) const;
  void InputChangedIn(tpm::InputField field);

  tpm::EnumArray<tpm::InputField, QLineEdit*> entryFields_;
  tpm::EnumArray<tpm::Indicator, QLabel*> resultLabels_;
  QWidget* resultGroup_ = nullptr;  // the result rows, for scrolling and screen readers
};

extern TForm2* Form2;
