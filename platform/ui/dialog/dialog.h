#pragma once

// Dialogs made from named templates (platform/ui/controls/dialogtemplate.h; the
// program's are in resources/) and run modally.
//
// Writing a dialog class:
//
//   class TMyDialog : public platform::Dialog {
//    public:
//     TMyDialog(platform::Window* parent, const char* name, Record& record)
//         : Dialog(parent, name) {
//       // The control objects (members, made in declaration order) bind to
//       // the template controls of their ids; each with a value to its field.
//       BindTransfer(Name, record.Name);  // char Name[41]
//       BindTransfer(Spin, record.Spin);  // platform::ScrollBarData
//       Spin.SetLineStep(-1);
//       BindCommand(MyIds::Spin, &TMyDialog::SpinChanged);  // its every notification
//     }
//    protected:
//     void SetupWindow() override {
//       Dialog::SetupWindow();  // children exist, the set transfer has run
//       ...  // fill lists, show numbers, CenterWindow(*this)
//     }
//     bool CanClose() override {  // OK: true lets the get transfer run
//       return Dialog::CanClose() && ...;
//     }
//    private:
//     void SpinChanged(platform::Message& msg);  // NotificationCode(msg)
//     platform::Edit Name{*this, MyIds::Name, 41};
//     platform::ScrollBar Spin{*this, MyIds::Spin};
//     platform::Static Hint{*this, MyIds::Hint};  // bound to nothing
//   };
//
//   Record record{...};
//   auto dialog = std::make_unique<TMyDialog>(parent, "NAME", record);
//   const int result = platform::ExecDialog(std::move(dialog));  // IDOK, IDCANCEL, -1
//
// Life of a dialog in ExecDialog: the window and the widgets of all template
// controls are made at the template's positions and sizes in dialog units
// (base units from the dialog font, the desktop's sans serif at the
// template's size); the control objects are bound to the controls of their
// ids (template controls without an object get a plain one of their kind,
// without transfer, so their notifications reach handlers bound to their
// ids); WM_CREATE -> SetupWindow: the children are created, then the set
// transfer fills the bound controls from their fields, in the order bound.
// The first enabled control with a tab stop takes the focus unless
// SetupWindow gave it to another. Then the dialog shows and runs its own
// message loop, in which timers, posted messages and message boxes go on as
// everywhere.
//
// Ending: button IDOK (1) asks CanClose, which asks the controls in creation
// order and stops at the first refusal; when it agrees the get transfer
// writes the bound fields and the dialog ends with IDOK. IDCANCEL (2, also
// Escape) and WM_CLOSE end it with IDCANCEL and transfer nothing. Enter
// presses the default push button, or the push button that has the focus.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/dialogtemplate.h"
#include "platform/ui/dialog/messagebox.h"
#include "platform/ui/window/window.h"

namespace platform {

class Dialog : public Window {
 public:
  // The dialog made from the template `templateName`; `parent` owns it (it
  // stays above its parent), nullptr for none.
  Dialog(Window* parent, std::string templateName);
  ~Dialog() override;

  // Runs the dialog modally, once: the code EndDialog gave, IDCANCEL when the
  // program's end broke off its loop, or -1 when the dialog could not be made
  // (no such template, or a control object without its control).
  int Execute();
  // Shows the dialog without a loop of its own (modeless), once: the program
  // goes on beside it, and its end (OK, Escape, its close button) destroys
  // the window. False when it could not be made, as for Execute's -1.
  bool Create();
  // Ends the modal loop with `result`; a modeless dialog's window is
  // destroyed.
  void EndDialog(int result);

  // Asks every control in creation order; false at the first refusal.
  virtual bool CanClose();
  // The control object of id `id` (the program's, or the dialog's own for a
  // template control without one); nullptr when the template has none.
  Control* Item(int id) const;
  template <class T>
  T* ItemAs(int id) const {
    return dynamic_cast<T*>(Item(id));
  }

 protected:
  // Binds `control` to `field`: the set-up fills the control from the field
  // with its SetData, OK (once CanClose agrees) writes the field with its
  // GetData. The field must outlive the dialog's run.
  template <class C, class Field>
  void BindTransfer(C& control, Field& field) {
    transfers_.push_back({[&control, &field] { control.SetData(field); },
                          [&control, &field] { control.GetData(field); }});
  }

  void SetupWindow() override;
  // What buttons IDOK and IDCANCEL do.
  virtual void Ok(Message& msg);
  virtual void Cancel(Message& msg);
  // Enter while the default button is disabled: a beep. A dialog whose
  // refusal a screen reader user cannot see (the grey button) also says why.
  virtual void DefaultRefused();

 private:
  // The window and its controls, set up and with the focus placed; false when
  // the dialog cannot be made.
  bool Make();
  // The Qt side: binds the template's control widgets to control objects.
  struct Binding;

  struct TransferLink {
    std::function<void()> Set;
    std::function<void()> Get;
  };
  std::vector<TransferLink> transfers_;

  std::string templateName_;
  const DialogTemplate* template_ = nullptr;
  std::vector<std::unique_ptr<Control>> own_;  // for controls without an object
  int result_ = IDCANCEL;
  bool ended_ = false;
  bool modeless_ = false;
};

// Whether an assistive technology such as a screen reader reads the
// program's windows now.
bool ScreenReaderListens();

// Runs `dialog` modally and destroys it: its result, as Dialog::Execute.
int ExecDialog(std::unique_ptr<Dialog> dialog);

}  // namespace platform
