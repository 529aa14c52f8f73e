#pragma once

#include "Classes/app/VQAccountCommand.h"

// Passwords from standard input, one a line; or from the terminal with echo off.
VQAccountCommand::PasswordReader passwordReader(bool fromStandardInput);
