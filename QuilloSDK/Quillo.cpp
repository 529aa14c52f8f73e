#include "QuilloSDK/Quillo.h"

QuilloLoggingOption Quillo::loggingOptions() { return QuilloCommon::instance()->loggingOptions(); }
void Quillo::setLoggingOption(QuilloLoggingOption options) { QuilloCommon::instance()->setLoggingOptions(options); }
void Quillo::cacheLogContent(const std::string& text) { QuilloCommon::instance()->cacheLogContent(text); }
bool Quillo::writeCacheToFile() { return QuilloCommon::instance()->writeCacheToFile(); }
