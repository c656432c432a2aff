// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/application.h"

namespace app {

namespace {

// Written by ModalDialogGuard alone.
int openModalDialogs = 0;

}  // namespace

ModalDialogGuard::ModalDialogGuard() { ++openModalDialogs; }
ModalDialogGuard::~ModalDialogGuard() { --openModalDialogs; }
int ModalDialogDepth() { return openModalDialogs; }

}  // namespace app
