#include "cvynetworkaccessmanager.h"

CVyNetworkReply::~CVyNetworkReply() = default;

CVyNetworkAccessManager::CVyNetworkAccessManager(QObject* parent) : QObject(parent) {}

CVyNetworkAccessManager::~CVyNetworkAccessManager() = default;
