#pragma once

// Registers the voice tip cards (contents and controllers) and the voice landing page; the
// assistant's installer calls it before pages load.
class VQUQuillonetTipCardKinds {
public:
    static void registerKinds();
};
