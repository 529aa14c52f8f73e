/*
 * The intro screen's own delegate type, adding no callbacks.
 */
#pragma once

#include "Classes/accountui/VQUAccountViewControllerDelegate.h"

class VQUChooseAccountCreationSignInViewControllerDelegate : public virtual VQUAccountViewControllerDelegate {};
