/*
 * Adds the outcome of a sign-in to what the owner is told.
 */
#pragma once

#include "Classes/accountui/VQUAccountViewControllerDelegate.h"

/* Virtual inheritance gives an owner of several screens one common base. */
class VQUAccountSignInViewControllerDelegate : public virtual VQUAccountViewControllerDelegate {
public:
    virtual void accountSigningInDidSucceed(bool succeeded) = 0;
};
