#pragma once
// The windows behind what the model asks of the user: its progress requests and the unit
// dialog. The program installs them at start-up.
#include "core/ModelProgress.h"

class QWidget;

void InstallModelWindows();
// The window for a progress request under owner; null without an owner.
std::unique_ptr<CModelProgress> MakeWindowProgress(const CModelProgressRequest& request, QWidget* owner);
