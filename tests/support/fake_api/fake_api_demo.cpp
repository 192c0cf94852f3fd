// The demo restaurant served by the fake API: a small Dhaka restaurant with two branches.
#include "support/fake_api/fake_api_internal.h"

#include <stdexcept>

namespace kordal::fake {

namespace {

// Prices are in taka. Orders are added below through the same code as the create route, so
// their totals follow the menu.
constexpr const char *kDemoJson = R"json({
  "tenant": {"id": "demo-restaurant", "name": "Shapla Kitchen", "subdomain": "shapla-kitchen"},
  "tenants": [
    {"id": "demo-restaurant", "name": "Shapla Kitchen", "subdomain": "shapla-kitchen"},
    {"id": "padma-grill", "name": "Padma Grill", "subdomain": "padma-grill"}
  ],
  "users": [
    {"id": 1, "name": "Rahim Uddin", "email": "admin@demo.test", "phone": "01711000001",
     "password": "password", "role": "tenant", "type": "admin", "permissions": [],
     "tenants": ["demo-restaurant"]},
    {"id": 2, "name": "Nusrat Jahan", "email": "cashier@demo.test", "phone": "01711000002",
     "password": "password", "role": "tenant", "type": "cashier",
     "permissions": ["orders.view", "orders.create", "orders.edit", "customers.view",
                     "customers.create", "menu-items.view", "tables.view", "reservations.view"],
     "tenants": ["demo-restaurant"]},
    {"id": 3, "name": "Karim Hossain", "email": "manager@demo.test", "phone": "01711000003",
     "password": "password", "role": "tenant", "type": "manager",
     "permissions": ["orders.view", "orders.create", "orders.edit", "customers.view",
                     "menu-items.view", "categories.view", "branches.view", "tables.view",
                     "reports.view", "inventory.view", "expenses.view", "employees.view",
                     "settings.view", "employees.create", "employees.edit",
                     "employees.delete"],
     "tenants": ["demo-restaurant", "padma-grill"]},
    {"id": 4, "name": "Jamal Mia", "email": "rider@demo.test", "phone": "01711000004",
     "password": "password", "role": "tenant", "type": "rider", "permissions": ["orders.view"],
     "tenants": ["demo-restaurant"]},
    {"id": 5, "name": "Demo Guest", "email": "demo@demo.test", "phone": "", "password": null,
     "role": "tenant", "type": "admin", "permissions": [], "demo": true,
     "tenants": ["demo-restaurant"]},
    {"id": 6, "name": "Rafiq Ahmed", "email": "rider2@demo.test", "phone": "01711000006",
     "password": "password", "role": "tenant", "type": "rider", "permissions": ["orders.view"],
     "tenants": ["demo-restaurant"]}
  ],
  "tokens": {},
  "branches": [
    {"id": 1, "name": "Dhanmondi", "address": "House 12, Road 5, Dhanmondi, Dhaka 1205",
     "phone": "+8801711000100", "isMain": true, "isActive": true, "slug": "dhanmondi",
     "location": "House 12, Road 5, Dhanmondi, Dhaka 1205", "email": "dhanmondi@shapla.test",
     "managerName": "Karim Hossain", "managerPhone": "01711000003", "openingTime": "10:00",
     "closingTime": "23:00",
     "workingDays": ["monday", "tuesday", "wednesday", "thursday", "friday", "saturday",
                     "sunday"],
     "sortOrder": 1},
    {"id": 2, "name": "Gulshan", "address": "Plot 45, Gulshan Avenue, Dhaka 1212",
     "phone": "+8801711000200", "isMain": false, "isActive": true, "slug": "gulshan",
     "location": "Plot 45, Gulshan Avenue, Dhaka 1212", "email": null, "managerName": null,
     "managerPhone": null, "openingTime": "11:00", "closingTime": "22:00",
     "workingDays": ["saturday", "sunday", "monday", "tuesday", "wednesday", "thursday"],
     "sortOrder": 2}
  ],
  "floors": [
    {"id": 1, "name": "Ground floor", "branchId": 1, "slug": "ground-floor", "floorNumber": 0,
     "description": "Main dining hall by the entrance", "isDefault": true, "isActive": true,
     "sortOrder": 0},
    {"id": 2, "name": "Rooftop", "branchId": 2, "slug": "rooftop", "floorNumber": 3,
     "description": null, "isDefault": true, "isActive": true, "sortOrder": 0},
    {"id": 3, "name": "Mezzanine", "branchId": 1, "slug": "mezzanine", "floorNumber": 1,
     "description": "Family seating, opens at 6 pm", "isDefault": false, "isActive": false,
     "sortOrder": 1}
  ],
  "tables": [
    {"id": 1, "name": "T1", "tableNumber": "1", "capacity": 4, "status": "available",
     "branchId": 1, "floorId": 1, "type": "regular", "minCharge": null, "isBookable": true,
     "isActive": true, "sortOrder": 0},
    {"id": 2, "name": "T2", "tableNumber": "2", "capacity": 4, "status": "occupied",
     "branchId": 1, "floorId": 1, "type": "family", "minCharge": null, "isBookable": true,
     "isActive": true, "sortOrder": 0},
    {"id": 3, "name": "T3", "tableNumber": "3", "capacity": 6, "status": "available",
     "branchId": 1, "floorId": 1, "type": "vip", "minCharge": 500, "isBookable": false,
     "isActive": true, "sortOrder": 0},
    {"id": 4, "name": "R1", "tableNumber": "R1", "capacity": 2, "status": "available",
     "branchId": 2, "floorId": 2, "type": "couple", "minCharge": null, "isBookable": true,
     "isActive": true, "sortOrder": 0},
    {"id": 5, "name": "Window", "tableNumber": "", "capacity": 0, "status": "available",
     "branchId": 2, "floorId": 2},
    {"id": 6, "name": "Garden", "capacity": "x", "status": "available", "branchId": 2,
     "floorId": 2},
    {"id": 7, "name": "", "tableNumber": "R7", "status": "available", "branchId": 2,
     "floorId": 2}
  ],
  "kitchens": [
    {"id": 1, "name": "Main kitchen", "isActive": true, "autoPrint": true},
    {"id": 2, "name": "Tea & drinks", "isActive": true, "autoPrint": false}
  ],
  "categories": [
    {"id": 1, "name": "Rice & Biryani", "sortOrder": 1, "isActive": true},
    {"id": 2, "name": "Curries", "sortOrder": 2, "isActive": true},
    {"id": 3, "name": "Snacks", "sortOrder": 3, "isActive": true},
    {"id": 4, "name": "Drinks", "sortOrder": 4, "isActive": true},
    {"id": 5, "name": "Desserts", "sortOrder": 5, "isActive": true}
  ],
  "menuItems": [
    {"id": 101, "name": "Kacchi Biryani", "categoryId": 1, "image": null, "kitchenId": 1,
     "kitchenName": "Main kitchen", "regularPrice": 320, "finalPrice": 320,
     "scheduledDiscountPercentage": 0, "hasVariations": true, "isAvailable": true,
     "priceMin": 320, "priceMax": 580,
     "variations": [
       {"id": 1001, "name": "Half", "price": 320, "finalPrice": 320, "isDefault": false},
       {"id": 1002, "name": "Full", "price": 580, "finalPrice": 580, "isDefault": true}
     ],
     "addons": [{"id": 201, "name": "Extra egg", "price": 30},
                {"id": 202, "name": "Borhani", "price": 60}]},
    {"id": 102, "name": "Morog Polao", "categoryId": 1, "image": null, "kitchenId": 1,
     "kitchenName": "Main kitchen", "regularPrice": 300, "finalPrice": 280,
     "scheduledDiscountPercentage": 0, "hasVariations": false, "isAvailable": true,
     "variations": [], "addons": [{"id": 201, "name": "Extra egg", "price": 30}]},
    {"id": 103, "name": "Beef Rezala", "categoryId": 2, "image": null, "kitchenId": 1,
     "kitchenName": "Main kitchen", "regularPrice": 350, "finalPrice": 350,
     "scheduledDiscountPercentage": 10, "hasVariations": false, "isAvailable": true,
     "variations": [], "addons": []},
    {"id": 104, "name": "Chicken Roast", "categoryId": 2, "image": null, "kitchenId": 1,
     "kitchenName": "Main kitchen", "regularPrice": 220, "finalPrice": 220,
     "scheduledDiscountPercentage": 0, "hasVariations": false, "isAvailable": true,
     "variations": [], "addons": []},
    {"id": 105, "name": "Singara", "categoryId": 3, "image": null, "kitchenId": 1,
     "kitchenName": "Main kitchen", "regularPrice": 15, "finalPrice": 15,
     "scheduledDiscountPercentage": 0, "hasVariations": false, "isAvailable": true,
     "variations": [], "addons": []},
    {"id": 106, "name": "Fuchka", "categoryId": 3, "image": null, "kitchenId": 1,
     "kitchenName": "Main kitchen", "regularPrice": 120, "finalPrice": 120,
     "scheduledDiscountPercentage": 0, "hasVariations": false, "isAvailable": true,
     "variations": [], "addons": [{"id": 203, "name": "Extra tok", "price": 20}]},
    {"id": 107, "name": "Mango Lassi", "categoryId": 4, "image": null, "kitchenId": 2,
     "kitchenName": "Tea & drinks", "regularPrice": 150, "finalPrice": 150,
     "scheduledDiscountPercentage": 0, "hasVariations": true, "isAvailable": true,
     "priceMin": 150, "priceMax": 200,
     "variations": [
       {"id": 1003, "name": "Regular", "price": 150, "finalPrice": 150, "isDefault": true},
       {"id": 1004, "name": "Large", "price": 200, "finalPrice": 200, "isDefault": false}
     ],
     "addons": []},
    {"id": 108, "name": "Masala Cha", "categoryId": 4, "image": null, "kitchenId": 2,
     "kitchenName": "Tea & drinks", "regularPrice": 40, "finalPrice": 40,
     "scheduledDiscountPercentage": 0, "hasVariations": false, "isAvailable": true,
     "variations": [], "addons": []},
    {"id": 109, "name": "Firni", "categoryId": 5, "image": null, "kitchenId": 1,
     "kitchenName": "Main kitchen", "regularPrice": 90, "finalPrice": 90,
     "scheduledDiscountPercentage": 0, "hasVariations": false, "isAvailable": true,
     "variations": [], "addons": []},
    {"id": 110, "name": "Mineral Water 500 ml", "categoryId": 4, "image": null, "kitchenId": 2,
     "kitchenName": "Tea & drinks", "regularPrice": 20, "finalPrice": 20,
     "scheduledDiscountPercentage": 0, "hasVariations": false, "isAvailable": true,
     "variations": [], "addons": []}
  ],
  "waiters": [
    {"id": 11, "name": "Sohel Rana"},
    {"id": 12, "name": "Mitu Akter"},
    {"id": "w-3", "name": "Rafi Hasan"}
  ],
  "customers": [
    {"id": 1, "name": "Farhana Islam", "phoneNumber": "01819000001",
     "email": "farhana@example.test", "address": "Road 8, Dhanmondi", "loyaltyPoints": 120,
     "dueAmount": 0, "createdAt": "2025-06-02T10:15:00Z"},
    {"id": 2, "name": "Tanvir Ahmed", "phoneNumber": "01911000002", "email": null,
     "address": "Gulshan 2", "loyaltyPoints": 40, "dueAmount": 0,
     "createdAt": "2025-09-18T14:40:00Z"},
    {"id": 3, "name": "Sabrina Chowdhury", "phoneNumber": "01611000003", "email": null,
     "address": "Banani", "loyaltyPoints": 0, "dueAmount": 350,
     "createdAt": "2026-01-04T08:05:00Z"}
  ],
  "paymentMethods": [
    {"id": 1, "name": "Cash", "type": "cash", "isActive": true},
    {"id": 2, "name": "Card", "type": "card", "isActive": true},
    {"id": 3, "name": "bKash", "type": "bkash", "isActive": true}
  ],
  "marketplaces": [
    {"id": 1, "name": "Foodpanda", "slug": "foodpanda", "discountPercentage": 15, "isActive": true,
     "apiKey": "fp-demo-key-7f3a9c", "apiSecret": "fp-demo-secret-51e0b2"},
    {"id": 2, "name": "Pathao Food", "slug": "pathao", "discountPercentage": 12, "isActive": true}
  ],
  "vat": {"isVatEnabled": true, "vatPercentage": 5, "isServiceChargeEnabled": false,
          "serviceChargePercentage": 0},
  "deliveryFee": {"enabled": true, "amount": 60, "freeAbove": 1500},
  "requireGuestCount": false,
  "settings": {
    "settings": {"website_name": "Shapla Kitchen",
                 "address": "House 12, Road 5, Dhanmondi, Dhaka 1205",
                 "phone": "+8801711000100", "email": "hello@shapla-kitchen.test",
                 "currency": "BDT", "currency_symbol": "৳", "timezone": "Asia/Dhaka",
                 "cogs_recipe_enabled": "1", "loyalty_enabled": "1", "loyalty_earn_rate": "1.5",
                 "loyalty_redeem_rate": "5", "loyalty_max_discount_percent": "12.5"},
    "vat": {"isVatEnabled": true, "vatPercentage": 5, "isServiceChargeEnabled": false,
            "serviceChargePercentage": 0}
  },
  "printerSettings": [
    {"id": 1, "branchId": 1, "paperSize": "80mm", "headerText": "Thank you for dining with us",
     "footerText": "Shapla Kitchen · Dhanmondi", "autoPrint": false, "printCopies": 1},
    {"id": 2, "branchId": 2, "paperSize": "58mm", "headerText": null,
     "footerText": "Shapla Kitchen · Gulshan", "autoPrint": false, "printCopies": 1}
  ],
  "inventoryItems": [
    {"id": 1, "name": "Basmati rice", "sku": "RICE-BAS", "unit": "kg", "currentStock": 18,
     "minimumStock": 25, "costPerUnit": 140, "unitCost": 140, "inventoryCategoryId": 1,
     "supplierId": 1, "isActive": true, "branchId": 1},
    {"id": 2, "name": "Chicken", "sku": "MEAT-CHK", "unit": "kg", "currentStock": 12,
     "minimumStock": 10, "costPerUnit": 260, "unitCost": 260, "inventoryCategoryId": 3,
     "supplierId": 1, "isActive": true, "branchId": 1},
    {"id": 3, "name": "Mutton", "sku": null, "unit": "kg", "currentStock": 8, "minimumStock": 5,
     "costPerUnit": 1100, "unitCost": 1100, "inventoryCategoryId": 3, "supplierId": null,
     "isActive": true, "branchId": 1},
    {"id": 4, "name": "Soybean oil", "sku": "OIL-SOY", "unit": "litre", "currentStock": 30,
     "minimumStock": 15, "costPerUnit": 180, "unitCost": 180, "inventoryCategoryId": 1,
     "supplierId": 1, "isActive": true, "branchId": 2},
    {"id": 5, "name": "Ghee", "sku": "DAIRY-GHEE", "unit": "kg", "currentStock": 3,
     "costPerUnit": 1250, "unitCost": 1250, "inventoryCategoryId": 2, "supplierId": 2,
     "isActive": true, "branchId": 1}
  ],
  "employees": [
    {"id": 1, "name": "Rahim Uddin", "role": "admin", "phone": "01711000001", "branchId": null,
     "email": "admin@demo.test", "type": "admin", "roleId": null, "salary": "60000",
     "isActive": true, "joiningDate": "2022-01-10", "kitchenIds": []},
    {"id": 2, "name": "Nusrat Jahan", "role": "cashier", "phone": "01711000002", "branchId": 1,
     "email": "cashier@demo.test", "type": "staff", "roleId": 2, "salary": 25000.0,
     "monthlyWorkingHours": 208, "isActive": true, "joiningDate": "2023-04-01"},
    {"id": 3, "name": "Karim Hossain", "role": "manager", "phone": "01711000003",
     "branchId": null, "email": "manager@demo.test", "type": "staff", "roleId": 1,
     "salary": 45000, "isActive": true, "joiningDate": "2022-06-15"},
    {"id": 4, "name": "Jamal Mia", "role": "rider", "phone": "01711000004", "branchId": 1,
     "email": "rider@demo.test", "type": "rider", "roleId": null, "salary": "15000",
     "isActive": true},
    {"id": 11, "name": "Sohel Rana", "role": "waiter", "phone": "01711000011", "branchId": 1,
     "email": "sohel@demo.test", "type": "waiter", "roleId": 3, "salary": "18000",
     "isActive": false, "joiningDate": "2024-02-01"},
    {"id": 12, "name": "Mitu Akter", "role": "waiter", "phone": "01711000012", "branchId": 2,
     "email": "mitu@demo.test", "type": "waiter", "roleId": 3, "salary": "",
     "is_active": true},
    {"id": 13, "name": "Babul Sheikh", "role": "chef", "phone": null, "branchId": null,
     "email": "babul@demo.test", "type": "chef", "roleId": 4, "salary": "32000.50",
     "monthlyWorkingHours": "130", "isActive": true, "kitchenIds": [2, 1],
     "joiningDate": "2023-09-20", "address": "Road 7, Mirpur, Dhaka"}
  ],
  "roles": [
    {"id": 1, "name": "manager", "displayName": "Branch manager", "isActive": true},
    {"id": 2, "name": "cashier", "displayName": "Cashier", "isActive": true},
    {"id": 3, "name": "waiter", "displayName": "Floor staff", "isActive": true},
    {"id": 4, "name": "chef", "display_name": "Head chef", "isActive": true},
    {"id": 5, "name": "trainee", "displayName": "Trainee", "isActive": false}
  ],
  "attendance": [
    {"id": 1, "userId": 2, "date": "2025-06-01", "checkIn": "2025-06-01T03:55:00.000000Z",
     "checkOut": "2025-06-01T12:05:00.000000Z", "status": "present"}
  ],
  "reservations": [
    {"id": 1, "customerName": "Tanvir Ahmed", "customerPhone": "01911000002",
     "customerEmail": "tanvir@example.com", "tableId": 3, "branchId": 1, "partySize": 5,
     "reservationDate": "2025-06-02", "reservationTime": "20:00", "status": "confirmed",
     "specialRequests": "Birthday dinner"},
    {"id": 2, "customerName": "Farhana Islam", "customerPhone": "01911000005", "tableId": 4,
     "branchId": 2, "partySize": 2, "reservationDate": "2025-06-03", "reservationTime": "19:30",
     "status": "pending"},
    {"id": 3, "customer_name": "Imran Hossain", "customer_phone": "01911000006",
     "table_id": null, "branch_id": 1, "party_size": 8, "reservation_date": "2025-06-04",
     "reservation_time": "13:00", "status": "cancelled",
     "special_requests": "Office lunch, needs a projector"},
    {"id": 4, "customerName": "Sadia Rahman", "tableId": 42, "branchId": 1, "partySize": 4,
     "reservationDate": "2025-06-05T18:00:00.000000Z", "reservationTime": "18:00"},
    {"id": 5, "customerName": "Mahbub Alam", "customerPhone": "01911000008", "tableId": 1,
     "branchId": 1, "partySize": 3, "reservationDate": "2025-06-01", "reservationTime": "21:00",
     "status": "no_show"}
  ],
  "expenses": [
    {"id": 1, "expenseNumber": "EXP-20250601-A1B2", "expenseCategoryId": 1, "paymentMethodId": 1,
     "supplierId": null, "branchId": 1, "amount": 4500, "expenseDate": "2025-06-01",
     "vendorName": "Titas Gas", "referenceNumber": "TG-55012", "description": "Gas bill for May",
     "notes": null, "receiptPath": null, "status": "approved"},
    {"id": 2, "expenseNumber": "EXP-20250601-C3D4", "expenseCategoryId": 2, "paymentMethodId": 1,
     "supplierId": 1, "branchId": 1, "amount": "2350.50", "expenseDate": "2025-06-01",
     "vendorName": null, "referenceNumber": null,
     "description": "Fresh vegetables from Karwan Bazar", "notes": null,
     "receiptPath": "receipts/bazar-0601.png", "status": "pending"},
    {"id": 3, "expenseNumber": "EXP-20250528-E5F6", "expenseCategoryId": 3, "paymentMethodId": 2,
     "supplierId": null, "branchId": null, "amount": 85000, "expenseDate": "2025-05-28",
     "vendorName": "Rahman Properties", "referenceNumber": "RENT-06", "description": null,
     "notes": "June rent, paid in advance", "receiptPath": "receipts/rent-june.pdf",
     "status": "paid"},
    {"id": 4, "expenseNumber": "EXP-20250525-G7H8", "expenseCategoryId": 4, "paymentMethodId": 3,
     "supplierId": null, "branchId": 2, "amount": 1200, "expenseDate": "2025-05-25",
     "vendorName": "Cool Fix", "referenceNumber": null, "description": "Freezer compressor",
     "notes": null, "receiptPath": null, "status": "rejected"},
    {"id": 5, "expenseNumber": "EXP-20250520-J9K0", "expenseCategoryId": 5, "paymentMethodId": 1,
     "supplierId": 2, "branchId": 1, "amount": 640, "expenseDate": "2025-05-20",
     "vendorName": null, "referenceNumber": null, "description": "Staff lunch", "notes": null,
     "receiptPath": null, "status": "approved"},
    {"id": 6, "expenseNumber": "", "expenseCategoryId": 9, "paymentMethodId": 7,
     "supplierId": 9, "branchId": null, "amount": 310.75, "expenseDate": "", "vendorName": null,
     "referenceNumber": null, "description": null, "notes": null, "receiptPath": null,
     "status": "on_hold"}
  ],
  "coupons": [
    {"id": 1, "code": "WELCOME10", "type": "percentage", "value": 10, "minOrderAmount": 500,
     "maxDiscount": 150, "usageLimit": 100, "usedCount": 3, "isActive": true,
     "startsAt": "2025-01-01T00:00:00.000Z", "expiresAt": "2025-12-31T00:00:00.000Z"},
    {"id": 2, "code": "FLAT50", "type": "fixed", "value": 50, "minOrderAmount": 0,
     "maxDiscount": null, "usageLimit": null, "usedCount": 12, "isActive": true,
     "startsAt": null, "expiresAt": null},
    {"id": 3, "code": "eid25", "type": "percentage", "value": 25, "minOrderAmount": 1000,
     "maxDiscount": null, "usageLimit": 5000, "usedCount": 1200, "isActive": false,
     "startsAt": "2025-03-28T00:00:00.000Z", "expiresAt": "2025-04-05T00:00:00.000Z"}
  ],
  "discountCampaigns": [
    {"id": 1, "name": "Lunch offer", "percentage": 20.0, "scopeType": "all", "menuItemIds": [],
     "categoryIds": [], "weekdays": [], "startDate": null, "endDate": null,
     "startTime": "12:00", "endTime": "14:00", "isActive": true},
    {"id": 2, "name": "Weekend snacks", "percentage": 12.5, "scopeType": "items",
     "menuItemIds": [105, 106], "categoryIds": [], "weekdays": [5, 6],
     "startDate": "2025-01-01", "endDate": null, "startTime": "16:00", "endTime": "19:00",
     "isActive": true},
    {"id": 3, "name": "Dessert days", "percentage": 9, "scopeType": "categories",
     "menuItemIds": [], "categoryIds": [5], "weekdays": [3, 1], "startDate": null,
     "endDate": "2025-12-31", "startTime": null, "endTime": null, "isActive": false},
    {"id": 4, "name": "Eid special", "percentage": 10, "scopeType": "all", "menuItemIds": [],
     "categoryIds": [], "weekdays": [], "startDate": "2025-03-28", "endDate": "2025-04-05",
     "startTime": null, "endTime": null, "isActive": false}
  ],
  "expenseCategories": [
    {"id": 1, "name": "Utilities", "slug": "utilities",
     "description": "Gas, electricity and water bills", "isActive": true, "expensesCount": 12},
    {"id": 2, "name": "Bazar", "slug": "bazar", "description": "Daily market shopping",
     "isActive": true, "expensesCount": 31},
    {"id": 3, "name": "Rent", "slug": "rent", "description": null, "isActive": true,
     "expensesCount": 3},
    {"id": 4, "name": "Repairs", "slug": "repairs", "description": "Kitchen equipment fixes",
     "is_active": false, "expenses_count": 0},
    {"id": 5, "name": "Staff meals", "slug": null, "description": null, "isActive": true}
  ],
  "notifications": [
    {"id": 1, "title": "Low stock", "message": "Basmati rice is below its minimum stock.",
     "type": "inventory", "isRead": true, "createdAt": "2025-06-01T05:00:00.000000Z",
     "data": {"route": "/restaurant/inventory-items"}},
    {"id": 2, "title": "New order", "message": "Order ORD-1004 is waiting at table T2.",
     "type": "order", "isRead": false, "createdAt": "2025-06-01T14:10:00.000000Z",
     "data": {"route": "/restaurant/orders/1004"}}
  ],
  "appRelease": {
    "version": "1.3.2",
    "downloadUrl": "https://downloads.kordal.test/files/kordal-setup-1.3.2.exe",
    "notes": "", "mandatory": false,
    "sha256": "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08",
    "sizeBytes": 48234496
  },
  "orders": [],
  "counters": {"order": 1000, "orderItem": 5000, "transaction": 7000}
})json";

// One seeded order: the create body, the creation stamp handed to createOrder, and the branch
// argument passed alongside them.
struct DemoOrder {
  // Raw JSON text that demoData parses on each run; a malformed body makes Json::parse throw and
  // demoData fails.
  const char *body;
  const char *createdAt;
  // The first three bodies carry their own branchId and pass ""; the last has no branchId and
  // passes "1" here instead.
  const char *branch;
};

// Created in array order. demoData later edits order 1003 by its fixed id as the marketplace
// delivery, so any change to this list must keep that id on the delivery.
constexpr DemoOrder kDemoOrders[] = {
    // Paid dine-in lunch at T1.
    {R"({"items": [{"menuItemId": 101, "menuVariationId": 1002, "quantity": 2, "notes": null,
                    "addons": [{"id": 202}]},
                   {"menuItemId": 107, "menuVariationId": 1003, "quantity": 2, "notes": null,
                    "addons": []}],
         "orderType": "dine-in", "customerId": null, "customerName": null,
         "customerPhone": null, "tableId": 1, "guestCount": 2, "waiterId": 11,
         "marketplaceId": null, "marketplaceOrderId": null, "discountAmount": 0,
         "discountType": "fixed", "paymentMethodId": 1, "status": "completed",
         "paymentStatus": "paid", "branchId": 1})",
     "2025-06-01T07:05:00.000000Z", ""},
    // Unpaid takeaway for a known customer.
    {R"({"items": [{"menuItemId": 102, "menuVariationId": null, "quantity": 1, "notes": null,
                    "addons": [{"id": 201}]},
                   {"menuItemId": 105, "menuVariationId": null, "quantity": 4,
                    "notes": "Extra chutney", "addons": []}],
         "orderType": "takeaway", "customerId": 1, "customerName": "Farhana Islam",
         "customerPhone": "01819000001", "tableId": null, "guestCount": null, "waiterId": null,
         "marketplaceId": null, "marketplaceOrderId": null, "discountAmount": 10,
         "discountType": "percentage", "paymentMethodId": null, "status": "confirmed",
         "paymentStatus": "unpaid", "branchId": 1})",
     "2025-06-01T09:30:00.000000Z", ""},
    // Marketplace delivery from Gulshan, partly paid below.
    {R"({"items": [{"menuItemId": 103, "menuVariationId": null, "quantity": 2, "notes": null,
                    "addons": []},
                   {"menuItemId": 109, "menuVariationId": null, "quantity": 2, "notes": null,
                    "addons": []}],
         "orderType": "delivery", "customerId": 2, "customerName": "Tanvir Ahmed",
         "customerPhone": "01911000002", "tableId": null, "guestCount": null, "waiterId": null,
         "marketplaceId": 1, "marketplaceOrderId": "FP-88213", "discountAmount": 0,
         "discountType": "fixed", "paymentMethodId": null, "status": "preparing",
         "paymentStatus": "unpaid", "branchId": 2})",
     "2025-06-01T12:45:00.000000Z", ""},
    // Open dine-in bill at T2.
    {R"({"items": [{"menuItemId": 104, "menuVariationId": null, "quantity": 1, "notes": null,
                    "addons": []},
                   {"menuItemId": 108, "menuVariationId": null, "quantity": 3, "notes": null,
                    "addons": []}],
         "orderType": "dine-in", "customerId": null, "customerName": null,
         "customerPhone": null, "tableId": 2, "guestCount": 3, "waiterId": 12,
         "marketplaceId": null, "marketplaceOrderId": null, "discountAmount": 0,
         "discountType": "fixed", "paymentMethodId": null, "status": "pending",
         "paymentStatus": "unpaid"})",
     "2025-06-01T14:08:00.000000Z", "1"},
};

// Deliveries in every state, one the app does not know and two waiting for a rider; the
// rider (id, name) and delivery state are set after the create.
struct DemoDelivery {
  // Sent as customerName with customerId null, so no customer row is linked by id.
  const char *customer;
  // Sent as customerPhone in the create body.
  const char *phone;
  // The menuItemId of the single line item, which has no variation and no addons.
  long long menuItem;
  // Quantity of that one line.
  int quantity;
  // The order status sent in the create body; "delivered" makes the deliveries routes treat the
  // order as closed.
  const char *status;
  // "paid" also sends paymentMethodId 1; any other value sends null.
  const char *paymentStatus;
  // 0 means no rider is attached.
  long long riderId;
  // Copied into the rider object only when riderId is above 0.
  const char *riderName;
  // "" leaves the delivery_status key unset.
  const char *deliveryStatus;
  // "" leaves the notes as createOrder set them.
  const char *notes;
  // Creation stamp handed to createOrder.
  const char *createdAt;
};

// Each entry becomes one delivery order on branch 1. Entries with riderId 0 get no rider keys at
// all, unlike a rejection through the route, which sets them to null.
constexpr DemoDelivery kDemoDeliveries[] = {
    {"Sadia Rahman", "01911000011", 101, 2, "ready", "unpaid", 4, "Jamal Mia", "assigned",
     "Road 27, House 9 — ring twice", "2025-06-01T13:05:00.000000Z"},
    {"Imran Kabir", "01911000012", 102, 1, "ready", "paid", 4, "Jamal Mia", "picked_up", "",
     "2025-06-01T13:12:00.000000Z"},
    {"Nadia Sultana", "01911000013", 103, 3, "ready", "unpaid", 6, "Rafiq Ahmed", "on_the_way",
     "Gate 2, Lake Road", "2025-06-01T13:20:00.000000Z"},
    {"Arif Chowdhury", "01911000014", 104, 1, "delivered", "paid", 4, "Jamal Mia", "delivered", "",
     "2025-06-01T11:40:00.000000Z"},
    {"Shirin Akter", "01911000015", 105, 6, "ready", "unpaid", 0, "", "rejected",
     "Customer not answering", "2025-06-01T13:25:00.000000Z"},
    {"Mahmud Hasan", "01911000016", 106, 2, "ready", "unpaid", 6, "Rafiq Ahmed", "returned_to_shop",
     "", "2025-06-01T12:58:00.000000Z"},
    {"Tania Islam", "01911000017", 107, 2, "confirmed", "unpaid", 0, "", "", "",
     "2025-06-01T13:30:00.000000Z"},
};

} // namespace

// Replays each entry through createOrder with an empty branch argument, then writes the rider and
// delivery step straight onto the stored order. None of the assign-rider or step checks therefore
// apply to these states.
void FakeApi::addDemoDeliveries(Json &store) {
  for (const DemoDelivery &demo : kDemoDeliveries) {
    // The body fills the same fields as the seeded orders: one line item, no table, waiter or
    // marketplace, no discount, and branchId 1.
    const Json body{
        {"items", Json::array({Json{{"menuItemId", demo.menuItem},
                                    {"menuVariationId", nullptr},
                                    {"quantity", demo.quantity},
                                    {"notes", nullptr},
                                    {"addons", Json::array()}}})},
        {"orderType", "delivery"},
        {"customerId", nullptr},
        {"customerName", demo.customer},
        {"customerPhone", demo.phone},
        {"tableId", nullptr},
        {"guestCount", nullptr},
        {"waiterId", nullptr},
        {"marketplaceId", nullptr},
        {"marketplaceOrderId", nullptr},
        {"discountAmount", 0},
        {"discountType", "fixed"},
        {"paymentMethodId", std::string(demo.paymentStatus) == "paid" ? Json(1) : Json()},
        {"status", demo.status},
        {"paymentStatus", demo.paymentStatus},
        {"branchId", 1}};
    // createOrder answers either a Reply, when it refuses the body, or the created order as Json;
    // the stamp is passed as the creation time.
    auto result = detail::createOrder(store, body, "", demo.createdAt);
    // A refused seed throws std::logic_error carrying the reply body. A menu or validation change
    // that breaks a seed therefore fails loudly instead of leaving the demo short of an order.
    if (std::holds_alternative<Reply>(result))
      throw std::logic_error("demo delivery refused: " + std::get<Reply>(result).body);
    // The reply is read only for its id; the edits below go through rowById into the store's
    // orders array. A reply without an id gives 0.
    Json *order = detail::rowById(store["orders"], std::get<Json>(result).value("id", 0LL));
    // Only entries with a rider get rider_id and a rider object holding id and name; the
    // assign-rider route also adds the rider's phone.
    if (demo.riderId > 0) {
      (*order)["rider_id"] = demo.riderId;
      (*order)["rider"] = {{"id", demo.riderId}, {"name", demo.riderName}};
    }
    // Tests the first character, so an empty string leaves delivery_status unset and the status
    // route then treats the order as at "assigned".
    if (*demo.deliveryStatus) (*order)["delivery_status"] = demo.deliveryStatus;
    // Order-level notes are written only for non-empty text.
    if (*demo.notes) (*order)["notes"] = demo.notes;
  }
}

// Builds a fresh store on each call. It parses the fixed JSON, where orders is empty and the
// counters start at 1000, 5000 and 7000, and replays the seeded orders. It then patches the
// delivery's rider and payment and lets each feature area add its seed rows to the same store.
Json FakeApi::demoData() {
  Json store = Json::parse(kDemoJson);
  for (const DemoOrder &demo : kDemoOrders) {
    // Each body is parsed and created with its own branch argument and creation stamp.
    auto result = detail::createOrder(store, Json::parse(demo.body), demo.branch, demo.createdAt);
    // Follows the same rule as the deliveries: a refused seed order throws with the reply body.
    if (std::holds_alternative<Reply>(result))
      throw std::logic_error("demo order refused: " + std::get<Reply>(result).body);
  }
  // The delivery is on its way with the rider and half paid by bKash.
  Json *delivery = detail::rowById(store["orders"], 1003);
  (*delivery)["rider_id"] = 4;
  (*delivery)["rider"] = {{"id", 4}, {"name", "Jamal Mia"}};
  // The payment goes through recordPayment with amount 500 and payment method 3 at a fixed stamp,
  // after the order exists. The order's paid and due figures are therefore whatever recordPayment
  // computes from the order created above, while the rider was written directly with id and name
  // only.
  detail::recordPayment(
      store, 1003,
      Json{{"amount", 500}, {"paymentMethodId", 3}, {"note", "BKASH · Ref 8N7A1B2C3D"}},
      "2025-06-01T12:50:00.000000Z");
  // Each adder takes the whole store and runs after the seeded orders, payment and rider edits are
  // in place, in this fixed order.
  detail::addInventoryDemo(store);
  detail::addDemoSupportTickets(store);
  detail::addStockDocumentDemo(store);
  detail::addLeaveDemo(store);
  detail::addAttendanceDemo(store);
  detail::addPurchaseOrderDemo(store);
  detail::addOutletCashDemo(store);
  detail::addRolesDemo(store);
  detail::addWebsiteDemo(store);
  detail::addSalaryDemo(store);
  // Returned by value and reparsed on every call, so edits to one returned store never reach the
  // store from another call.
  return store;
}

} // namespace kordal::fake
