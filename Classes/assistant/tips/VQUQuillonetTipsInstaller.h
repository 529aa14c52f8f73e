#pragma once

// Installs the voice tip cards (contents and controllers) and the voice landing page; run by the
// launch before pages load.
class VQUQuillonetTipsInstaller {
public:
    static void install();
};
