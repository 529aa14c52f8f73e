#pragma once

// Joins the card kinds built apart: the rows one kind makes to the cards and presenters of
// others that show them, and the buy and premium taps to the lifetime values. The card pages'
// installer runs it after every kind is installed.
class VQUCardKindsWiring {
public:
    static void install();
};
