#pragma once

// Installs the card pages the application builds: the page builders of the card page types and
// every card-kind group's card controllers. The launch runs it before the home page.
class VQUCardPagesInstaller {
public:
    static void install();
};
