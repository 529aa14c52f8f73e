#pragma once

// The card kinds' single entry: registers the page builders of the card page types and every
// family's card controllers and contents, then joins the kinds built apart. The area list runs
// it before anything reads a page; main thread.
class CardKindsInstaller {
public:
    static void install();
};
