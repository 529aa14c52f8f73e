/*
 * Adds the outcome of account creation to what an account screen delegate receives.
 */
#pragma once

#include "Classes/accountui/VQUAccountViewControllerDelegate.h"

/* The base is virtual, so an object that implements several such delegates can share one base. */
class VQUAccountCreationViewControllerDelegate : public virtual VQUAccountViewControllerDelegate {
public:
    virtual void accountCreationWithDidSucceed(bool succeeded) = 0;
};
